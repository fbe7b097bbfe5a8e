/*
 * Shows an options dialog for the defaults of new photos and for the language, beside two disabled
 * data choices. As the constructor builds the sections, they fill their controls from Settings and
 * copy what the controls then show into _shown. OK compares the controls with _shown and writes
 * just the keys whose value differs, then closes; Cancel closes without writing. makeFrame()
 * supplies the titled box that every section is built on.
 */
#include "OptionsWindow.h"

#include "CutoutSection.h"
#include "Settings.h"
#include "Translations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace tessivo {

namespace {
constexpr int kWindowWidth = 460;
// Brush size is stored as a share and shown as a percentage: 0.05 appears as 5.0 and is divided
// back when stored.
constexpr double kPercent = 100.0;

} // namespace

OptionsWindow::OptionsWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(kLayoutName);
    setWindowTitle(qtTrId("Command_OptionsText"));
    setModal(false);
    setFixedWidth(kWindowWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->setSpacing(14);
    // Must run before makeLanguageSection(). It assigns the whole of _shown with a blank language,
    // which the language section then fills in. The other way round, the language would be blanked
    // again and an untouched choice could count as changed.
    layout->addWidget(makeNewPhotoSection());
    layout->addWidget(makeLanguageSection());
    layout->addWidget(makeSection(qtTrId("DataChoices_Telemetry"),
                                  qtTrId("DataChoices_TelemetryMessage"),
                                  qtTrId("DataChoices_EnableTelemetry"), &_telemetryCheckBox));
    layout->addWidget(makeSection(
        qtTrId("DataChoices_ProblemReports"), qtTrId("DataChoices_ProblemReportsMessage"),
        qtTrId("DataChoices_EnableProblemReports"), &_problemReportsCheckBox));
    // Nothing in Tessivo sends usage data or reports: a ticked box would
    // promise what does not happen, so the choices stay off and say why.
    for (QCheckBox* box : {_telemetryCheckBox, _problemReportsCheckBox})
        box->setEnabled(false);
    auto* nothingSent = new QLabel(qtTrId("DataChoices_NothingSent"), this);
    nothingSent->setObjectName(QStringLiteral("optionsNothingSent"));
    nothingSent->setWordWrap(true);
    layout->addWidget(nothingSent);

    auto* buttons = new QDialogButtonBox(this);
    _okButton = buttons->addButton(qtTrId("OK"), QDialogButtonBox::AcceptRole);
    _cancelButton = buttons->addButton(qtTrId("Cancel"), QDialogButtonBox::RejectRole);
    _okButton->setDefault(true);
    // The settings are written before accept(), so whoever reacts to the dialog's accepted signal
    // already reads the new values.
    connect(_okButton, &QPushButton::clicked, this, [this] {
        storeChangedSettings();
        accept();
    });
    connect(_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    // These selectors depend on the object names given in makeFrame() and to the information
    // labels; the names have to change together.
    setStyleSheet(QStringLiteral(
        "#optionsSection { border: 1px solid #4a4a4a; border-radius: 4px; }"
        "#optionsSectionTitle { background: palette(button); font-weight: 600;"
        "  padding: 6px 10px; border-top-left-radius: 4px; border-top-right-radius: 4px; }"
        "#optionsSectionInformation { color: #bdbdbd; }"));
}

QWidget* OptionsWindow::makeNewPhotoSection() {
    QVBoxLayout* body = nullptr;
    QWidget* section = makeFrame(qtTrId("Options_NewPhotos"), &body);
    auto* information = new QLabel(qtTrId("Options_NewPhotosMessage"), section);
    information->setObjectName(QStringLiteral("optionsSectionInformation"));
    information->setWordWrap(true);
    body->addWidget(information);

    _quality = new QDoubleSpinBox(section);
    // The range is set before the value, because setValue() limits what it is given to the range
    // in force at that moment.
    _quality->setRange(0, CutoutSection::kQualityMaximum);
    _quality->setDecimals(2);
    _quality->setSingleStep(0.25);
    _quality->setToolTip(qtTrId("GrabCutTool_Performance_Desc"));
    _quality->setValue(Settings::value(SettingsKeys::NewPhotoQuality).toDouble());
    _edgeBlur = new QSpinBox(section);
    _edgeBlur->setRange(0, CutoutSection::kEdgeBlurMaximum);
    _edgeBlur->setSuffix(qtTrId("Options_PixelSuffix"));
    _edgeBlur->setToolTip(qtTrId("Help_BrushFeather"));
    // The setting is read as a double but the box holds whole numbers, so a stored 2.6 shows as 3.
    _edgeBlur->setValue(qRound(Settings::value(SettingsKeys::NewPhotoEdgeBlur).toDouble()));
    _brushPercent = new QDoubleSpinBox(section);
    _brushPercent->setRange(kBrushPercentMinimum, CutoutSection::kMaximumBrushShare * kPercent);
    _brushPercent->setDecimals(1);
    _brushPercent->setSingleStep(0.5);
    _brushPercent->setSuffix(qtTrId("Options_PercentSuffix"));
    _brushPercent->setToolTip(qtTrId("Options_BrushSizeHelp"));
    _brushPercent->setValue(Settings::value(SettingsKeys::NewPhotoBrushShare).toDouble() *
                            kPercent);
    _cleanEdgeColours = new QCheckBox(qtTrId("Label_CleanEdgeColours"), section);
    _cleanEdgeColours->setToolTip(qtTrId("Help_CleanEdgeColours"));
    _cleanEdgeColours->setChecked(Settings::value(SettingsKeys::CleanEdgeColours).toBool());

    auto* form = new QFormLayout();
    form->addRow(qtTrId("GrabCutTool_Performance"), _quality);
    form->addRow(qtTrId("Label_Feather"), _edgeBlur);
    form->addRow(qtTrId("Label_BrushSize"), _brushPercent);
    form->addRow(_cleanEdgeColours);
    body->addLayout(form);
    // Taken from the controls and not from Settings, so that rounding does not pass for an edit. A
    // stored share of 0.0333 becomes 3.33 and, within the range, shows as 3.3. Pressing OK then
    // compares 3.3 with 3.3, and 0.0333 stays as it was.
    _shown = {_quality->value(),
              _edgeBlur->value(),
              _brushPercent->value(),
              _cleanEdgeColours->isChecked(),
              {}};
    return section;
}

QWidget* OptionsWindow::makeLanguageSection() {
    QVBoxLayout* body = nullptr;
    QWidget* section = makeFrame(qtTrId("Options_Language"), &body);
    _language = new QComboBox(section);
    _language->addItem(qtTrId("Options_SystemLanguage"), QString());
    // Each entry carries its code as item data. Lookup and storing go by that code, so the order
    // and the displayed names are free to change.
    for (const ShippedLanguage& language : shippedLanguages())
        _language->addItem(language.name, language.code);
    // findData() gives -1 for a stored code that is no longer in the list, and max() turns that
    // into 0, the system language. _shown records the entry actually selected, so OK without a
    // change leaves the stored code alone.
    const int stored = _language->findData(Settings::value(SettingsKeys::Language).toString());
    _language->setCurrentIndex(std::max(stored, 0));
    _shown.language = _language->currentData().toString();
    body->addWidget(_language);
    auto* restart = new QLabel(qtTrId("Options_LanguageRestart"), section);
    restart->setObjectName(QStringLiteral("optionsSectionInformation"));
    restart->setWordWrap(true);
    body->addWidget(restart);
    return section;
}

// Goes through the controls one by one, so a setting the user did not touch keeps exactly what
// Settings held, including digits the control cannot show.
void OptionsWindow::storeChangedSettings() {
    // A value typed but not yet confirmed counts, as it shows.
    for (QAbstractSpinBox* box :
         std::initializer_list<QAbstractSpinBox*>{_quality, _edgeBlur, _brushPercent})
        box->interpretText();
    // Comparing doubles for equality works because both sides were read from the same box, which
    // rounds to a fixed number of decimals.
    if (_quality->value() != _shown.quality)
        Settings::setValue(SettingsKeys::NewPhotoQuality, _quality->value());
    if (_edgeBlur->value() != _shown.edgeBlur)
        Settings::setValue(SettingsKeys::NewPhotoEdgeBlur, double(_edgeBlur->value()));
    // Back from percentage to share: a change from 3.3 to 5.0 writes 0.05.
    if (_brushPercent->value() != _shown.brushPercent)
        Settings::setValue(SettingsKeys::NewPhotoBrushShare, _brushPercent->value() / kPercent);
    if (_cleanEdgeColours->isChecked() != _shown.cleanEdgeColours)
        Settings::setValue(SettingsKeys::CleanEdgeColours, _cleanEdgeColours->isChecked());
    if (_language->currentData().toString() != _shown.language)
        Settings::setValue(SettingsKeys::Language, _language->currentData().toString());
}

// Returns the framed section and hands back, through body, the layout that callers fill below the
// title. body must not be null. The outer layout has no margins so that the title's background
// reaches the frame; the inner one indents the content.
QWidget* OptionsWindow::makeFrame(const QString& title, QVBoxLayout** body) {
    auto* section = new QFrame(this);
    section->setObjectName(QStringLiteral("optionsSection"));
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* titleLabel = new QLabel(title, section);
    titleLabel->setObjectName(QStringLiteral("optionsSectionTitle"));
    layout->addWidget(titleLabel);
    *body = new QVBoxLayout();
    (*body)->setContentsMargins(10, 4, 10, 10);
    (*body)->setSpacing(8);
    // Once added, the body layout belongs to the section, so callers add to it without owning it.
    layout->addLayout(*body);
    return section;
}

// Puts a text and a check box into a frame from makeFrame(). The box is handed back through
// checkBox before the function returns, and the constructor relies on that when it disables both
// boxes.
QWidget* OptionsWindow::makeSection(const QString& title, const QString& information,
                                    const QString& checkBoxTitle, QCheckBox** checkBox) {
    QVBoxLayout* body = nullptr;
    QWidget* section = makeFrame(title, &body);
    auto* informationLabel = new QLabel(information, section);
    informationLabel->setObjectName(QStringLiteral("optionsSectionInformation"));
    informationLabel->setWordWrap(true);
    body->addWidget(informationLabel);
    *checkBox = new QCheckBox(checkBoxTitle, section);
    body->addWidget(*checkBox);
    return section;
}

} // namespace tessivo
