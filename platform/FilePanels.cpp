/*
 * Runs the open and save panels and reduces each to one URL, empty when nothing was chosen. An
 * installed responder answers before a dialog is even built; otherwise the request is copied into
 * a FileDialog, run through ModalDialog::exec(), and the first selected URL is taken. The
 * responders are shared by the whole file and stay in force until replaced.
 */
#include "FilePanels.h"

#include "FileDialog.h"
#include "ModalDialog.h"

#include <QDir>
#include <QFileInfo>

namespace tessivo {

namespace {

FilePanels::OpenResponder openResponder;
FilePanels::SaveResponder saveResponder;

QString nameFilter(const QStringList& extensions) {
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    // A list of jpg, png, jpg ends up as "*.jpg *.png" in the filter text.
    patterns.removeDuplicates();
    return qtTrId("OpenPanel_Images").arg(patterns.join(QLatin1Char(' ')));
}

QString startDirectory(const QString& directory) {
    return directory.isEmpty() ? QDir::homePath() : directory;
}

} // namespace

void FilePanels::setOpenResponder(OpenResponder responder) {
    openResponder = std::move(responder);
}

void FilePanels::setSaveResponder(SaveResponder responder) {
    saveResponder = std::move(responder);
}

QUrl FilePanels::runOpenPanel(const OpenRequest& request, QWidget* parent) {
    if (openResponder)
        return openResponder(request);
    FileDialog dialog(ModalDialog::ownerFor(parent));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setFoldersChoosable(request.allowFolders);
    dialog.setNameFilter(nameFilter(request.extensions));
    dialog.setDirectory(startDirectory(request.directory));
    // Must follow the ExistingFile mode set above, which it replaces.
    if (request.foldersOnly) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    }
    if (ModalDialog::exec(dialog) != QDialog::Accepted || dialog.selectedUrls().isEmpty())
        return {};
    const QUrl url = dialog.selectedUrls().constFirst();
    // A URL without a local path fails this test as well, and both cases look like a cancel to the
    // caller.
    return QFileInfo::exists(url.toLocalFile()) ? url : QUrl();
}

QUrl FilePanels::runSavePanel(const SaveRequest& request, QWidget* parent) {
    if (saveResponder)
        return saveResponder(request);
    FileDialog dialog(ModalDialog::ownerFor(parent));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(nameFilter(request.extensions));
    if (!request.extensions.isEmpty()) {
        dialog.setDefaultSuffix(request.extensions.constFirst());
        // The default suffix only completes a name that has none; the required one also turns
        // "cat.jpg" into "cat.jpg.png" when png comes first.
        dialog.setRequiredSuffix(request.extensions.constFirst());
    }
    dialog.setDirectory(startDirectory(request.directory));
    dialog.selectFile(request.proposedName);
    if (ModalDialog::exec(dialog) != QDialog::Accepted || dialog.selectedUrls().isEmpty())
        return {};
    return dialog.selectedUrls().constFirst();
}

} // namespace tessivo
