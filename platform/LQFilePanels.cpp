/*
 * Shows Qt's file dialog for opening or saving and answers with a single URL, empty when the user
 * cancels. Both panels first offer the request to their responder, which replaces the dialog
 * entirely when one is installed. Those responders live at file level, so a change affects every
 * later call.
 */
#include "LQFilePanels.h"

#include <QDir>
#include <QFileDialog>

namespace {

LQFilePanels::OpenResponder openResponder;
LQFilePanels::SaveResponder saveResponder;

QString nameFilter(const QStringList& extensions) {
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    patterns.removeDuplicates();
    return QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

void LQFilePanels::setOpenResponder(OpenResponder responder) {
    openResponder = std::move(responder);
}

void LQFilePanels::setSaveResponder(SaveResponder responder) {
    saveResponder = std::move(responder);
}

QUrl LQFilePanels::runOpenPanel(const OpenRequest& request, QWidget* parent) {
    if (openResponder)
        return openResponder(request);
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(nameFilter(request.extensions));
    // foldersOnly wins when both folder flags are set, since allowFolders is looked at only in the
    // other branch.
    if (request.foldersOnly) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else if (request.allowFolders) {
        // Qt's own dialog can pick a file or a folder in one go.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // AnyFile also lets through a typed name that does not exist, which the existence test at
        // the end turns into an empty answer.
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedUrls().isEmpty())
        return {};
    const QUrl url = dialog.selectedUrls().constFirst();
    return QFileInfo::exists(url.toLocalFile()) ? url : QUrl();
}

QUrl LQFilePanels::runSavePanel(const SaveRequest& request, QWidget* parent) {
    if (saveResponder)
        return saveResponder(request);
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(nameFilter(request.extensions));
    // Only the first extension completes a bare name: with png and jpg, "cat" is answered as
    // "cat.png", while "cat.jpg" stays as typed.
    if (!request.extensions.isEmpty())
        dialog.setDefaultSuffix(request.extensions.constFirst());
    dialog.setDirectory(request.directory.isEmpty() ? QDir::homePath() : request.directory);
    dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedUrls().isEmpty())
        return {};
    return dialog.selectedUrls().constFirst();
}
