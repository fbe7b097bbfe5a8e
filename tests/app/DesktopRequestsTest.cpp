/*
 * Drives quit, open and reopen requests from the desktop through DesktopRequests and checks what
 * reaches the menu and the document. The fixture supplies the document, the menu, scripted answers
 * to alerts and save panels, and a record of the alerts shown, so a test sets its answers before
 * it triggers a request. A quit arrives either as a QEvent::Quit sent to the application or by a
 * direct call to the delegate. Saving and opening finish later, so the tests wait for them before
 * they judge the result.
 */
#include "AppControllerFixture.h"

#include "ApplicationRoot.h"
#include "DesktopRequests.h"
#include "Document.h"
#include "EditorWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

namespace tessivo {

namespace {

// Holds back the quit requests that reach the application, and counts them.
class QuitCatcher : public QObject {
public:
    // Qt asks the filter installed last first, so from here on the catcher sees a quit before
    // filters that were already on the application.
    QuitCatcher() { qApp->installEventFilter(this); }
    int quits = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::Quit) {
            ++quits;
            return true;
        }
        return false;
    }
};

} // namespace

// The quit question offers Save like the other questions; Enter (the first
// answer) never loses the work.
TEST_F(AppControllerTest, QuittingWithUnsavedChangesOffersSaveDontSaveAndCancel) {
    // The "Save" case comes last in the table because it leaves this file behind, and the cases
    // before it expect the file to be absent.
    const QString written = path(QStringLiteral("out/beach_Tessivo.png"));
    QDir().mkpath(QFileInfo(written).absolutePath());
    const struct {
        const char* name;
        int answer;
        QUrl saveTo;
        bool quits;
    } cases[] = {
        {"Cancel", Alert::ThirdButton, {}, false},
        {"Save, panel cancelled", Alert::FirstButton, {}, false},
        {"Save", Alert::FirstButton, QUrl::fromLocalFile(written), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A cancelled case leaves its change unsaved, so opening the next photo may ask about it;
        // the second button discards. The alerts are cleared afterwards so that only the quit
        // question is counted.
        alertAnswer = Alert::SecondButton;
        openFromOutside(writePhoto(QStringLiteral("beach.jpg"), {60, 40}));
        makeUnsavedChange();
        const QImage photo = document.originalImage();
        DesktopRequests delegate(document, *menu);
        alerts.clear();
        alertAnswer = c.answer;
        saveAnswer = c.saveTo;

        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        // Created after the request is sent: an earlier catcher would swallow that event before
        // the question came up. It holds back only the quit that follows a finished save.
        QuitCatcher catcher;
        ASSERT_TRUE(waitForSaveToEnd());

        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts[0].informativeKey, QStringLiteral("Quit_Application"));
        EXPECT_EQ(alerts[0].buttonKeys,
                  QStringList({"SaveAnyChanges_Save", "SaveAnyChanges_Discard", "Cancel"}));
        EXPECT_EQ(QFileInfo::exists(written), c.quits);
        EXPECT_EQ(document.shouldSave(), !c.quits);
        // An equal cache key means that the document still holds the same image data, neither
        // reloaded nor altered by the save.
        EXPECT_EQ(document.originalImage().cacheKey(), photo.cacheKey());
        EXPECT_TRUE(editingWindowShown());
        if (c.quits)
            EXPECT_TRUE(QTest::qWaitFor([&] { return catcher.quits == 1; }, 10000));
        else
            EXPECT_EQ(catcher.quits, 0);
    }
}

// As wired at start-up, the desktop's open and reopen requests reach the menu.
TEST_F(AppControllerTest, TheDesktopsOpenAndReopenRequestsReachTheMenu) {
    // This root has its own controller beside the fixture's menu; the check on `opened` at the end
    // shows that the two do not hear each other's requests.
    ApplicationRoot root;
    root.start({});
    AppController& rootMenu = root.appController();
    QSignalSpy rootOpened(&rootMenu, &AppController::imageOpened);
    const QString photo = writePhoto(QStringLiteral("beach.jpg"), {60, 40});

    root.delegate().applicationOpenFile(photo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rootOpened.count() == 1; }, 30000));
    EXPECT_EQ(rootOpened.first().first().toUrl(), QUrl::fromLocalFile(photo));
    EXPECT_EQ(rootMenu.homeWindow(), nullptr);

    rootMenu.editorWindow()->hide();
    root.delegate().applicationShouldHandleReopen();
    EXPECT_NE(rootMenu.homeWindow(), nullptr);
    EXPECT_TRUE(opened.isEmpty()) << "another application controller heard it";
}

// Asks the delegate directly, so no quit event is sent and none needs catching. The second button
// discards, which must allow the quit at once without a save request.
TEST_F(AppControllerTest, QuittingAndNotSavingLetsTheApplicationGo) {
    openFromOutside(writePhoto(QStringLiteral("beach.jpg"), {60, 40}));
    makeUnsavedChange();
    DesktopRequests delegate(document, *menu);
    alertAnswer = Alert::SecondButton;
    EXPECT_TRUE(delegate.applicationShouldTerminate());
    EXPECT_TRUE(wasAsked("Quit_Application"));
    EXPECT_TRUE(saveRequests.isEmpty());
}

} // namespace tessivo
