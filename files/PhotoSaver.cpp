#include "PhotoSaver.h"

#include "Alert.h"
#include "Canvas.h"
#include "Document.h"
#include "EditingController.h"
#include "EditorWindow.h"
#include "FilePanels.h"
#include "ImageFileIO.h"
#include "LatestJob.h"
#include "MontageTool.h"
#include "SavedFolders.h"
#include "Translations.h"

#include <QFileInfo>

#include <utility>

namespace tessivo {

PhotoSaver::PhotoSaver(Document& document, QObject* parent) : QObject(parent), _document(document) {
}

void PhotoSaver::setEditorWindow(EditorWindow* window) {
    _window = window;
}

QString PhotoSaver::defaultSaveName(const QUrl& url) {
    return kDefaultSaveName.arg(QFileInfo(url.path()).completeBaseName());
}

void PhotoSaver::askToSaveThen(QWidget* parent, const std::function<void()>& proceed,
                               const std::function<void()>& cancelled) {
    if (!_document.shouldSave()) {
        proceed();
        return;
    }
    const int answer =
        Alert::runWarning(QT_TRID_NOOP("Warning"), QT_TRID_NOOP("SaveAnyChanges_Message"),
                          {QT_TRID_NOOP("SaveAnyChanges_Save"),
                           QT_TRID_NOOP("SaveAnyChanges_Discard"), QT_TRID_NOOP("Cancel")},
                          parent);
    if (answer == Alert::FirstButton)
        saveThen(proceed);
    else if (answer == Alert::SecondButton)
        proceed();
    else if (cancelled)
        cancelled();
}

void PhotoSaver::saveThen(std::function<void()> continuation) {
    _afterSave << connect(this, &PhotoSaver::finished, this, std::move(continuation),
                          Qt::SingleShotConnection);
    save();
}

void PhotoSaver::announceEnd() {
    // Single-shot: what waited for this save goes with this signal.
    _afterSave.clear();
    emit finished();
}

void PhotoSaver::save() {
    if (!_window || !_window->isVisible())
        return;
    // The file being written already holds this picture.
    if (_saveInProgress)
        return;
    if (_window->editing()->isCutoutRunning()) {
        saveWhenCutoutFinishes();
        return;
    }
    // Named after the photo on screen: the current URL also moves on to a
    // file that failed to open, so that stepping goes on from there.
    const QUrl shown = QUrl::fromLocalFile(_window->currentPath());
    // Never the photo's own folder: a sample's is the read-only installation.
    const FilePanels::SaveRequest request{defaultSaveName(shown),
                                          SavedFolders::remembered(SettingsKeys::LastSaveFolder),
                                          kSavePanelFileTypes.split(QLatin1Char('/'))};
    const QUrl url = FilePanels::runSavePanel(request, _window);
    if (url.isEmpty()) {
        announceEnd();
        return;
    }
    writeInBackground(url);
}

// Encoding 24 megapixels takes seconds: the window stays live behind the
// busy box, and the photo counts as saved only once the file is complete.
void PhotoSaver::writeInBackground(const QUrl& url) {
    const std::function<QImage()> picture = pictureToSave();
    const quint64 revision = _document.historyRevision();
    _saveInProgress = true;
    _window->showBusy(true, qtTrId("Activity_Saving"));
    struct Written {
        bool written = false;
        QString why;
    };
    runInBackground(
        this,
        [picture, url] {
            Written result;
            result.written = writePNG(picture(), url.toLocalFile(), &result.why);
            return result;
        },
        [this, url, revision](const Written& result) {
            writeDidEnd(url, revision, result.written, result.why);
        });
}

void PhotoSaver::writeDidEnd(const QUrl& url, quint64 revision, bool written, const QString& why) {
    _saveInProgress = false;
    if (_window)
        _window->hideBusy();
    if (!written) {
        qWarning("Could not save %s: %s", qUtf8Printable(url.toLocalFile()), qUtf8Printable(why));
        for (const QMetaObject::Connection& waiting : std::exchange(_afterSave, {}))
            disconnect(waiting);
        Alert::runWarning(QT_TRID_NOOP("Warning"), QT_TRID_NOOP("CannotSaveCutOut"),
                          {QT_TRID_NOOP("OK")}, _window);
        return;
    }
    SavedFolders::remember(SettingsKeys::LastSaveFolder, url);
    // Strokes made while the file was written are not in it.
    if (_document.historyRevision() == revision)
        _document.didSave();
    emit saved(url);
    announceEnd();
}

void PhotoSaver::saveWhenCutoutFinishes() {
    // One save waits at most; a stroke meanwhile only means it waits for that run.
    if (_saveWaitsForCutout)
        return;
    _saveWaitsForCutout = true;
    _window->showBusy(false);
    connect(
        _window->editing(), &EditingController::cutoutDidFinish, this,
        [this] {
            _saveWaitsForCutout = false;
            save();
        },
        Qt::SingleShotConnection);
}

std::function<QImage()> PhotoSaver::pictureToSave() const {
    const Canvas* canvas = _window ? _window->canvas() : nullptr;
    if (canvas && canvas->mode() == Canvas::MontageMode)
        return [montage = canvas->montageTool()->montageComposition()] {
            return MontageTool::composeMontage(montage);
        };
    return [image = _document.currentImage()] { return image; };
}

} // namespace tessivo
