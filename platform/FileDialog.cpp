#include "FileDialog.h"

#include <QFileInfo>
#include <QLineEdit>

namespace tessivo {

FileDialog::FileDialog(QWidget* parent) : QFileDialog(parent) {
    // A platform dialog would bypass accept() and with it both turns.
    setOption(QFileDialog::DontUseNativeDialog);
}

QString FileDialog::withSuffix(const QString& path, const QString& suffix) {
    if (suffix.isEmpty() || QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0)
        return path;
    return path + QLatin1Char('.') + suffix;
}

void FileDialog::setTypedName(const QString& name) {
    // selectFile() leaves the name field alone while it has the focus, which
    // it has when the user just typed there.
    if (auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        field->setText(name);
    else
        selectFile(name);
}

void FileDialog::accept() {
    const QStringList files = selectedFiles();
    if (files.size() != 1)
        return QFileDialog::accept();
    const QString& chosen = files.constFirst();
    if (acceptMode() == AcceptOpen && _foldersChoosable && QFileInfo(chosen).isDir()) {
        // Qt would step into the folder; the user asked to open it.
        QDialog::accept();
        return;
    }
    if (acceptMode() == AcceptSave) {
        const QString named = withSuffix(chosen, _requiredSuffix);
        if (named != chosen)
            setTypedName(directory().relativeFilePath(named));
    }
    QFileDialog::accept();
}

} // namespace tessivo
