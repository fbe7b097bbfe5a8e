#include "LQFileDialog.h"

#include <QFileInfo>

LQFileDialog::LQFileDialog(QWidget* parent) : QFileDialog(parent) {
    // A platform dialog would bypass accept() and with it both turns.
    setOption(QFileDialog::DontUseNativeDialog);
}

QString LQFileDialog::withSuffix(const QString& path, const QString& suffix) {
    if (suffix.isEmpty() || QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0)
        return path;
    return path + QLatin1Char('.') + suffix;
}

void LQFileDialog::accept() {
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
            selectFile(directory().relativeFilePath(named));
    }
    QFileDialog::accept();
}
