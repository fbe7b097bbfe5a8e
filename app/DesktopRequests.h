#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tessivo {

class AppController;
class Document;

// Turns the requests of the desktop (open a file, reopen, quit) into the
// application's signals and questions. It keeps no state of its own.
class DesktopRequests : public QObject {
    Q_OBJECT
public:
    // Watches the application's quit requests; asks before `document`'s
    // unsaved work is lost and saves it through `appController` if asked to.
    DesktopRequests(const Document& document, AppController& appController,
                    QObject* parent = nullptr);

    static void resetDefaults();
    // Command-line arguments as absolute paths (file URLs are accepted too).
    static QStringList pathsFromArguments(const QStringList& arguments);

    // True to quit now: nothing unsaved, or the user agreed to lose it. Save
    // quits once the file is written; a cancelled or failed save stays.
    bool applicationShouldTerminate();
    static constexpr bool applicationShouldTerminateAfterLastWindowClosed() { return true; }
    bool applicationShouldHandleReopen();
    bool applicationOpenFile(const QString& fileName);

signals:
    // The desktop asks to open this file or folder.
    void openRequested(const QUrl& url);
    // The desktop asks the application to come back.
    void reopenRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Document& _document;
    AppController& _appController;
};

} // namespace tessivo
