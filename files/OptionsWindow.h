#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QPushButton;

namespace tessivo {

// The data-sharing choices reached from the home hub. Tessivo sends no data,
// so the check boxes show off and disabled with a line saying so; nothing is
// stored. OK and Cancel differ only in the signal the dialog sends (accepted()
// or rejected()), and both close the window; Escape and the title bar's close
// button count as Cancel.
class OptionsWindow : public QDialog {
    Q_OBJECT
public:
    static inline const QString kLayoutName = QStringLiteral("OptionsWindow");

    explicit OptionsWindow(QWidget* parent = nullptr);

    QCheckBox* telemetryCheckBox() const { return _telemetryCheckBox; }
    QCheckBox* problemReportsCheckBox() const { return _problemReportsCheckBox; }
    QPushButton* okButton() const { return _okButton; }
    QPushButton* cancelButton() const { return _cancelButton; }

private:
    QWidget* makeSection(const QString& title, const QString& information,
                         const QString& checkBoxTitle, QCheckBox** checkBox);

    QCheckBox* _telemetryCheckBox = nullptr;
    QCheckBox* _problemReportsCheckBox = nullptr;
    QPushButton* _okButton = nullptr;
    QPushButton* _cancelButton = nullptr;
};

} // namespace tessivo
