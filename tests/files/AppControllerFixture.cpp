/*
 * Sets up a running application controller whose settings, alerts and file panels are answered
 * from the fixture's fields. A test sets the answers, acts through the controller, and then reads
 * the recorded requests and signals. Waiting helpers run the event loop until a signal or state
 * shows that the work has ended.
 */
#include "AppControllerFixture.h"

#include "Document.h"
#include "EditorWindow.h"
#include "HomeWindow.h"
#include "Settings.h"
#include "Stroke.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace tessivo {

AppControllerTest::AppControllerTest() {
    // The replacements are in place before the controller is made, so they answer whatever it asks
    // for from its construction on. The answer fields are read at call time, so a test can change
    // them between actions.
    Settings::setStandardForTesting(&settings);
    Alert::setAnswerProvider([this](const Alert::Request& request) {
        alerts.append(request);
        return alertAnswer;
    });
    FilePanels::setSaveResponder([this](const FilePanels::SaveRequest& request) {
        saveRequests.append(request);
        return saveAnswer;
    });
    FilePanels::setOpenResponder([this](const FilePanels::OpenRequest& request) {
        ++openPanels;
        openPanelExtensions = request.extensions;
        openPanelFolder = request.directory;
        return openAnswer;
    });
    menu = std::make_unique<AppController>(document, runner);
    QObject::connect(menu.get(), &AppController::imageOpened,
                     [this](const QUrl& url) { opened.append(url); });
    QObject::connect(menu.get(), &AppController::imageOpenFailed,
                     [this](const QUrl& url) { openFailed.append(url); });
    QObject::connect(menu.get(), &AppController::imageSaved,
                     [this] { savesAnnounced << QStringLiteral("imageSaved"); });
    QObject::connect(menu.get(), &AppController::saveFinished,
                     [this] { savesAnnounced << QStringLiteral("saveFinished"); });
    menu->showHomeWindow();
}

AppControllerTest::~AppControllerTest() {
    // The controller goes first, while the responders still answer it; they capture this fixture,
    // so they are cleared before it is gone.
    menu.reset();
    Alert::setAnswerProvider({});
    FilePanels::setSaveResponder({});
    FilePanels::setOpenResponder({});
    Settings::setStandardForTesting(nullptr);
}

QString AppControllerTest::path(const QString& relativePath) const {
    return folder.filePath(relativePath);
}

QString AppControllerTest::writePhoto(const QString& relativePath, const QSize& size,
                                      const char* format) {
    const QString file = path(relativePath);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(QColor(40, 120, 200));
    EXPECT_TRUE(photo.save(file, format)) << qPrintable(file);
    return file;
}

void AppControllerTest::openFromOutside(const QString& filePath) {
    const QUrl url = QUrl::fromLocalFile(filePath);
    // A report left from opening the same URL earlier would end the wait below at once.
    opened.clear();
    openFailed.clear();
    menu->openOutsideRequest(url);
    ASSERT_TRUE(waitForOpen(url));
    ASSERT_TRUE(opened.contains(url));
    ASSERT_TRUE(editingWindowShown());
    ASSERT_EQ(menu->currentURL(), url);
}

// True for a refused open too, so callers check which list holds the URL; false once 30 seconds
// pass without a report.
bool AppControllerTest::waitForOpen(const QUrl& url) {
    return QTest::qWaitFor([&] { return opened.contains(url) || openFailed.contains(url); }, 30000);
}

void AppControllerTest::makeUnsavedChange() {
    auto stroke = std::make_shared<Stroke>(QPointF(5, 5));
    stroke->addPoint(QPointF(9, 9));
    document.addStroke(stroke);
    ASSERT_TRUE(document.shouldSave());
}

bool AppControllerTest::wasAsked(const char* informativeKey) const {
    return std::any_of(alerts.begin(), alerts.end(), [informativeKey](const auto& request) {
        return request.informativeKey == QLatin1String(informativeKey);
    });
}

bool AppControllerTest::waitForSaveToEnd() {
    return QTest::qWaitFor([this] { return !menu->isSaving(); }, 20000);
}

bool AppControllerTest::editingWindowShown() const {
    // A hidden editor does not count, nor does one shown while the home window still exists.
    return menu->editorWindow() && menu->editorWindow()->isVisible() && !menu->homeWindow();
}

} // namespace tessivo
