/*
 * Takes an export from the user's request to the finished file. exportPhoto() collects the choices
 * and the target on the main thread, exportTo() hands copies of them to a worker, and
 * writeDidEnd() takes the result back and tells the listeners. Two flags hold the state between
 * those steps: one allows a single write at a time, the other a single wait for a cut-out.
 */
#include "PhotoExporter.h"

#include "Alert.h"
#include "Canvas.h"
#include "Document.h"
#include "EditingController.h"
#include "EditorWindow.h"
#include "ExportDialog.h"
#include "FilePanels.h"
#include "LatestJob.h"
#include "ModalDialog.h"
#include "PhotoSaver.h"
#include "SavedFolders.h"
#include "Translations.h"

namespace tessivo {

PhotoExporter::PhotoExporter(Document& document, QObject* parent)
    : QObject(parent), _document(document) {
}

void PhotoExporter::setEditorWindow(EditorWindow* window) {
    _window = window;
}

// The composition is filled in only in montage mode; in other modes, or without a window, it stays
// nullopt and the document's current image stands alone.
ExportPicture::Source PhotoExporter::source() const {
    ExportPicture::Source source{_document.currentImage(), std::nullopt};
    const Canvas* canvas = _window ? _window->canvas() : nullptr;
    if (canvas && canvas->mode() == Canvas::MontageMode)
        source.montage = canvas->montageTool()->montageComposition();
    return source;
}

void PhotoExporter::exportPhoto() {
    if (!_window || !_window->isVisible() || _exportInProgress)
        return;
    if (_window->editing()->isCutoutRunning()) {
        exportWhenCutoutFinishes();
        return;
    }
    // The dialog gets its own source here; exportTo() reads source() again, so the file is made
    // from the picture as it stands when the writing starts.
    ExportDialog dialog(source(), ModalDialog::ownerFor(_window));
    if (ModalDialog::exec(dialog) != QDialog::Accepted) {
        emit finished();
        return;
    }
    const ExportChoices choices = dialog.choices();
    const QUrl url = askForFile(choices);
    if (url.isEmpty()) {
        emit finished();
        return;
    }
    exportTo(choices, url);
}

// Named as Save names it, with the format's suffix.
QUrl PhotoExporter::askForFile(const ExportChoices& choices) const {
    // A suffix of "png" would be offered as both "png" and "PNG".
    const QString suffix = choices.settings.suffix();
    const FilePanels::SaveRequest request{
        PhotoSaver::defaultSaveName(QUrl::fromLocalFile(_window->currentPath())),
        SavedFolders::remembered(SettingsKeys::LastSaveFolder),
        {suffix, suffix.toUpper()}};
    return FilePanels::runSavePanel(request, _window);
}

// Rendering and encoding 24 megapixels takes seconds: the window stays live
// behind the busy box.
void PhotoExporter::exportTo(const ExportChoices& choices, const QUrl& url) {
    // Repeats the checks of exportPhoto() because this method is public and can be called without
    // it.
    if (!_window || _exportInProgress)
        return;
    _exportInProgress = true;
    _window->showBusy(true, qtTrId("Activity_Exporting"));
    struct Written {
        bool written = false;
        QString why;
    };
    // The capture calls source() before the worker starts, so the worker reads neither the
    // document nor the canvas.
    runInBackground(
        this,
        [source = source(), choices, url] {
            Written result;
            result.written = ExportPicture::write(source, choices, url.toLocalFile(), &result.why);
            return result;
        },
        [this, url](const Written& result) { writeDidEnd(url, result.written, result.why); });
}

void PhotoExporter::writeDidEnd(const QUrl& url, bool written, const QString& why) {
    // Cleared before the signals below, so a slot that answers them can start the next export.
    _exportInProgress = false;
    if (_window)
        _window->hideBusy();
    if (!written) {
        qWarning("Could not export %s: %s", qUtf8Printable(url.toLocalFile()), qUtf8Printable(why));
        Alert::runWarning(QT_TRID_NOOP("Warning"), QT_TRID_NOOP("CannotExportCutOut"),
                          {QT_TRID_NOOP("OK")}, _window);
    } else {
        SavedFolders::remember(SettingsKeys::LastSaveFolder, url);
        emit exported(url);
    }
    emit finished();
}

void PhotoExporter::exportWhenCutoutFinishes() {
    if (_exportWaitsForCutout)
        return;
    _exportWaitsForCutout = true;
    _window->showBusy(false);
    connect(
        _window->editing(), &EditingController::cutoutDidFinish, this,
        [this] {
            // Must drop before the call: if another cut-out is running by then, exportPhoto()
            // comes back here, and a flag still set would return without connecting again.
            _exportWaitsForCutout = false;
            exportPhoto();
        },
        Qt::SingleShotConnection);
}

} // namespace tessivo
