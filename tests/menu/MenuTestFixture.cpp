/*
 * Sets up the menu controller with its alerts and file panels answered in code instead of by a
 * user. The constructor installs the responders and the test settings before the controller is
 * built; the responders note what was asked and return whatever the test has put in alertAnswer,
 * saveAnswer or openAnswer. The helpers then drive the controller or the document and wait for
 * signals or state, so that a test can check the recorded lists afterwards.
 */
#include "MenuTestFixture.h"

#include "ASCSquiggle.h"
#include "LQDropView.h"
#include "LQHomeWindowController.h"
#include "LQUndoManager.h"
#include "NotificationCenter.h"
#include "UserDefaults.h"
#include "YBMainWindowController.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

MenuTest::MenuTest() {
    UserDefaults::setStandardForTesting(&settings);
    LQAlert::setAnswerProvider([this](const LQAlert::Request& request) {
        alerts.append(request);
        return alertAnswer;
    });
    LQFilePanels::setSaveResponder([this](const LQFilePanels::SaveRequest& request) {
        saveRequests.append(request);
        return saveAnswer;
    });
    LQFilePanels::setOpenResponder([this](const LQFilePanels::OpenRequest& request) {
        ++openPanels;
        openPanelExtensions = request.extensions;
        openPanelFolder = request.directory;
        return openAnswer;
    });
    menu = std::make_unique<LQMenuController>(document, runner);
    QObject::connect(menu.get(), &LQMenuController::imageOpened,
                     [this](const QUrl& url) { opened.append(url); });
    QObject::connect(menu.get(), &LQMenuController::imageOpenFailed,
                     [this](const QUrl& url) { openFailed.append(url); });
    for (const QString& name : {LQMenuController::SaveImageDidFinishWithSaveNotification,
                                LQMenuController::SaveImageDidFinishNotification})
        NotificationCenter::defaultCenter().addObserver(
            &saveObserver, name, [this, name](const QVariant&) { savesAnnounced << name; });
    menu->awakeFromNib();
}

// The controller goes first, while the responders and settings it may use are still in place.
// These are global and refer to this fixture, so they are cleared before it is gone.
MenuTest::~MenuTest() {
    menu.reset();
    LQAlert::setAnswerProvider({});
    LQFilePanels::setSaveResponder({});
    LQFilePanels::setOpenResponder({});
    UserDefaults::setStandardForTesting(nullptr);
}

QString MenuTest::path(const QString& relativePath) const {
    return folder.filePath(relativePath);
}

QString MenuTest::writePhoto(const QString& relativePath, const QSize& size, const char* format) {
    const QString file = path(relativePath);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(QColor(40, 120, 200));
    EXPECT_TRUE(photo.save(file, format)) << qPrintable(file);
    return file;
}

void MenuTest::openFromOutside(const QString& filePath) {
    const QUrl url = QUrl::fromLocalFile(filePath);
    // Results of earlier opens are dropped, or a second open of the same file would count as done
    // at once.
    opened.clear();
    openFailed.clear();
    NotificationCenter::defaultCenter().post(LQDropView::ApplicationOpenFileNotification, url);
    ASSERT_TRUE(waitForOpen(url));
    ASSERT_TRUE(opened.contains(url));
    ASSERT_TRUE(editingWindowShown());
    ASSERT_EQ(menu->currentURL(), url);
}

// Ends on failure as well as on success, so true does not mean the file was opened.
bool MenuTest::waitForOpen(const QUrl& url) {
    return QTest::qWaitFor([&] { return opened.contains(url) || openFailed.contains(url); }, 30000);
}

void MenuTest::makeUnsavedChange() {
    auto stroke = std::make_shared<ASCSquiggle>(QPointF(5, 5));
    stroke->addPoint(QPointF(9, 9));
    document.newActionWithSquiggle(stroke);
    ASSERT_TRUE(document.shouldSave());
}

bool MenuTest::wasAsked(const char* informativeKey) const {
    return std::any_of(alerts.begin(), alerts.end(), [informativeKey](const auto& request) {
        return request.informativeKey == QLatin1String(informativeKey);
    });
}

bool MenuTest::waitForSaveToEnd() {
    return QTest::qWaitFor([this] { return !menu->isSaving(); }, 20000);
}

// The home window's controller must be gone too; a visible main window alone is not enough.
bool MenuTest::editingWindowShown() const {
    return menu->mainWindowController() && menu->mainWindowController()->isVisible() &&
           !menu->homeWindowController();
}
