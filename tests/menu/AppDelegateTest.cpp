/*
 * Checks that Cancel, given in answer to a quit event, leaves the unsaved stroke, the photo and
 * the editing window in place.
 */
#include "MenuTestFixture.h"

#include "AppDelegate.h"
#include "LQUndoManager.h"

#include <QCoreApplication>
#include <QEvent>

TEST_F(MenuTest, QuittingWithUnsavedChangesAndCancelKeepsTheDocument) {
    openFromOutside(writePhoto(QStringLiteral("beach.jpg"), {60, 40}));
    makeUnsavedChange();
    const QImage photo = document.getOriginalImage();
    AppDelegate delegate(document);
    alertAnswer = LQAlert::SecondButton;

    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);

    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].informativeKey, QStringLiteral("Quit_Application"));
    EXPECT_EQ(alerts[0].buttonKeys, QStringList({"OK", "Cancel"}));
    EXPECT_TRUE(document.shouldSave());
    // The same key means the same image data, not a reloaded copy that merely looks alike.
    EXPECT_EQ(document.getOriginalImage().cacheKey(), photo.cacheKey());
    EXPECT_TRUE(editingWindowShown());
}
