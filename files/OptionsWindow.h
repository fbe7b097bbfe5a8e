#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace tessivo {

// The options reached from the home hub: what the editor starts with
// (first-pass quality, edge blur, edge colour cleaning, brush size; a change
// applies from the next photo opened), the window's language (from the next
// start), then the data-sharing choices. Tessivo sends no data, so those check boxes show
// off and disabled with a line saying so. OK (or Enter in a field) stores what
// changed and closes; Cancel, Escape and the title bar's close button close
// without storing anything.
class OptionsWindow : public QDialog {
    Q_OBJECT
public:
    static inline const QString kLayoutName = QStringLiteral("OptionsWindow");

    explicit OptionsWindow(QWidget* parent = nullptr);

    // The brush size field shows percent of the photo's longer side.
    static constexpr double kBrushPercentMinimum = 0.1;

    QDoubleSpinBox* qualityBox() const { return _quality; }
    QSpinBox* edgeBlurBox() const { return _edgeBlur; }
    QCheckBox* cleanEdgeColoursCheckBox() const { return _cleanEdgeColours; }
    QDoubleSpinBox* brushSizeBox() const { return _brushPercent; }
    // The system's language first (stored as empty), then each shipped one.
    QComboBox* languageBox() const { return _language; }
    QCheckBox* telemetryCheckBox() const { return _telemetryCheckBox; }
    QCheckBox* problemReportsCheckBox() const { return _problemReportsCheckBox; }
    QPushButton* okButton() const { return _okButton; }
    QPushButton* cancelButton() const { return _cancelButton; }

private:
    QWidget* makeNewPhotoSection();
    QWidget* makeLanguageSection();
    QWidget* makeFrame(const QString& title, QVBoxLayout** body);
    // Stores the fields the user changed. The fields round what
    // they show, so an untouched one is compared with what it first showed.
    void storeChangedSettings();
    QWidget* makeSection(const QString& title, const QString& information,
                         const QString& checkBoxTitle, QCheckBox** checkBox);

    QDoubleSpinBox* _quality = nullptr;
    QSpinBox* _edgeBlur = nullptr;
    QCheckBox* _cleanEdgeColours = nullptr;
    QDoubleSpinBox* _brushPercent = nullptr;
    QComboBox* _language = nullptr;
    struct Shown {
        double quality = 0;
        int edgeBlur = 0;
        double brushPercent = 0;
        bool cleanEdgeColours = false;
        QString language;
    } _shown;
    QCheckBox* _telemetryCheckBox = nullptr;
    QCheckBox* _problemReportsCheckBox = nullptr;
    QPushButton* _okButton = nullptr;
    QPushButton* _cancelButton = nullptr;
};

} // namespace tessivo
