#pragma once

#include <QFileDialog>
#include <QString>

namespace tessivo {

// Qt's own file dialog with the two turns Tessivo's panels need: Open can take
// a chosen folder instead of stepping into it, and Save always ends in the
// required extension, added before the dialog asks about overwriting.
class FileDialog : public QFileDialog {
public:
    explicit FileDialog(QWidget* parent = nullptr);

    void setFoldersChoosable(bool choosable) { _foldersChoosable = choosable; }
    // Without a dot; empty accepts any name.
    void setRequiredSuffix(const QString& suffix) { _requiredSuffix = suffix; }

    // `path` with ".suffix" appended unless it already ends so (in any case).
    // A typed "cat.jpg" becomes "cat.jpg.png": the name stays as typed and the
    // file says what it holds.
    static QString withSuffix(const QString& path, const QString& suffix);

protected:
    void accept() override;

private:
    void setTypedName(const QString& name);

    bool _foldersChoosable = false;
    QString _requiredSuffix;
};

} // namespace tessivo
