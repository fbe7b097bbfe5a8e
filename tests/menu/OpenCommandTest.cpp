/*
 * Checks what opening a folder or a file through the menu controller leads to: the photo shown,
 * the alerts raised and the window left on screen. openAnswer stands in for the user's choice in
 * the open panel, and the fixture records how the controller responds.
 */
#include "MenuTestFixture.h"

#include "LQMainMenu.h"
#include "LQUndoManager.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>

TEST_F(MenuTest, AFolderOpensItsFirstTopLevelPhoto) {
    QFile notes(path(QStringLiteral("trip/a-notes.txt")));
    QDir().mkpath(path(QStringLiteral("trip")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    // Both the text file and this subfolder sort ahead of B.TIF, so taking the first entry, or
    // searching subfolders, would pick the wrong one. The sizes differ to tell the photos apart.
    writePhoto(QStringLiteral("trip/0-inside/first.png"), {10, 10});
    const QString first = writePhoto(QStringLiteral("trip/B.TIF"), {40, 30}, "tiff");
    writePhoto(QStringLiteral("trip/c.png"), {20, 20});
    openAnswer = QUrl::fromLocalFile(path(QStringLiteral("trip")));

    menu->mainMenu().openMenuItem()->trigger();

    EXPECT_EQ(openPanels, 1);
    EXPECT_EQ(menu->currentURL().toLocalFile(), first);
    EXPECT_TRUE(editingWindowShown());
    EXPECT_EQ(document.getOriginalImage().size(), QSize(40, 30));
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(MenuTest, AFolderWithPhotosOnlyInSubfoldersWarns) {
    writePhoto(QStringLiteral("albums/2023/sea.jpg"), {10, 10});
    openAnswer = QUrl::fromLocalFile(path(QStringLiteral("albums")));

    menu->mainMenu().openMenuItem()->trigger();

    // The trigger may return before the warning is raised, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.isEmpty(); }, 10000));
    EXPECT_EQ(alerts[0].informativeKey, QStringLiteral("Empty_Image_Folder_Warning"));
    EXPECT_EQ(alerts[0].buttonKeys, QStringList({"OK"}));
    EXPECT_NE(menu->homeWindowController(), nullptr);
    EXPECT_FALSE(editingWindowShown());
}

// The photo on screen stays, whatever the request.
TEST_F(MenuTest, AFileThatDoesNotOpenChangesNothing) {
    const QString photo = writePhoto(QStringLiteral("beach.jpg"), {60, 40});
    QFile broken(path(QStringLiteral("broken.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a photo at all");
    broken.close();
    openFromOutside(photo);
    // A photo loaded again gets a new cacheKey() even if its pixels are equal, so comparing keys
    // shows whether this one was replaced.
    const QImage before = document.getOriginalImage();

    for (const QString& request : {broken.fileName(), path(QStringLiteral("gone.jpg"))}) {
        SCOPED_TRACE(qPrintable(request));
        menu->openNewImageWithURL(QUrl::fromLocalFile(request));
        EXPECT_EQ(document.getOriginalImage().cacheKey(), before.cacheKey());
        EXPECT_TRUE(editingWindowShown());
        EXPECT_TRUE(alerts.isEmpty());
    }
}
