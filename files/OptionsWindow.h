#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QPushButton;

namespace tessivo {

// The data-sharing choices reached from the home hub. Tessivo sends no data,
// so the check boxes show off and disabled with a line saying so; nothing is
// stored. OK and Cancel differ only in what the delegate hears, and both close
// the window.
class OptionsWindow : public QDialog {
    Q_OBJECT
public:
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void optionsWindowSaved(OptionsWindow* window) { (void)window; }
        virtual void optionsWindowCanceled(OptionsWindow* window) { (void)window; }
    };

    static inline const QString kLayoutName = QStringLiteral("OptionsWindow");

    explicit OptionsWindow(QWidget* parent = nullptr);

    void setDelegate(Delegate* delegate) { _delegate = delegate; }
    void okButtonPressed();
    void cancelButtonPressed();

    QCheckBox* telemetryCheckBox() const { return _telemetryCheckBox; }
    QCheckBox* problemReportsCheckBox() const { return _problemReportsCheckBox; }
    QPushButton* okButton() const { return _okButton; }
    QPushButton* cancelButton() const { return _cancelButton; }

    // Escape and the title bar's close button count as Cancel.
    void accept() override;
    void reject() override;

private:
    QWidget* makeSection(const QString& title, const QString& information,
                         const QString& checkBoxTitle, QCheckBox** checkBox);

    Delegate* _delegate = nullptr;
    QCheckBox* _telemetryCheckBox = nullptr;
    QCheckBox* _problemReportsCheckBox = nullptr;
    QPushButton* _okButton = nullptr;
    QPushButton* _cancelButton = nullptr;
};

} // namespace tessivo
