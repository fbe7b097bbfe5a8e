/*
 * Builds a fixed-width, non-modal options dialog with two sections, each holding a disabled check
 * box, followed by a note and the OK and Cancel buttons. The buttons go through okButtonPressed()
 * and cancelButtonPressed() to the overridden accept() and reject(). Those tell _delegate, if one
 * is set, before the dialog closes. Nothing here stores a setting; what follows a save or a cancel
 * is up to the delegate.
 */
#include "LQOptionsWindowController.h"

#include "LocalizedString.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kWindowWidth = 460;
} // namespace

LQOptionsWindowController::LQOptionsWindowController(QWidget* parent) : QDialog(parent) {
    setObjectName(kLayoutName);
    setWindowTitle(LQLocalizedString("Command_OptionsText"));
    setModal(false);
    setFixedWidth(kWindowWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->setSpacing(14);
    // makeSection() sets the check box member through its last argument, so both calls must come
    // before the loop that disables the boxes.
    layout->addWidget(makeSection(LQLocalizedString("DataChoices_Telemetry"),
                                  LQLocalizedString("DataChoices_TelemetryMessage"),
                                  LQLocalizedString("DataChoices_EnableTelemetry"),
                                  &_telemetryCheckBox));
    layout->addWidget(makeSection(LQLocalizedString("DataChoices_ProblemReports"),
                                  LQLocalizedString("DataChoices_ProblemReportsMessage"),
                                  LQLocalizedString("DataChoices_EnableProblemReports"),
                                  &_problemReportsCheckBox));
    // Nothing in Tessivo sends usage data or reports: a ticked box would
    // promise what does not happen, so the choices stay off and say why.
    for (QCheckBox* box : {_telemetryCheckBox, _problemReportsCheckBox})
        box->setEnabled(false);
    auto* nothingSent = new QLabel(LQLocalizedString("DataChoices_NothingSent"), this);
    nothingSent->setObjectName(QStringLiteral("optionsNothingSent"));
    nothingSent->setWordWrap(true);
    layout->addWidget(nothingSent);

    auto* buttons = new QDialogButtonBox(this);
    _okButton = buttons->addButton(LQLocalizedString("OK"), QDialogButtonBox::AcceptRole);
    _cancelButton = buttons->addButton(LQLocalizedString("Cancel"), QDialogButtonBox::RejectRole);
    _okButton->setDefault(true);
    // The buttons' clicked signals are connected and the box's own accepted and rejected are not.
    // Connecting those to accept() and reject() as well would tell the delegate twice for one
    // press.
    connect(_okButton, &QPushButton::clicked, this, &LQOptionsWindowController::okButtonPressed);
    connect(_cancelButton, &QPushButton::clicked, this,
            &LQOptionsWindowController::cancelButtonPressed);
    layout->addWidget(buttons);

    // The selectors match the object names set in makeSection(), which both sections share. A name
    // changed in one place and not the other loses its style without any error.
    setStyleSheet(QStringLiteral(
        "#optionsSection { border: 1px solid #4a4a4a; border-radius: 4px; }"
        "#optionsSectionTitle { background: palette(button); font-weight: 600;"
        "  padding: 6px 10px; border-top-left-radius: 4px; border-top-right-radius: 4px; }"
        "#optionsSectionInformation { color: #bdbdbd; }"));
}

// The section is a child of the dialog. checkBox must not be null: the new box is handed back
// through it, while the section owns the box.
QWidget* LQOptionsWindowController::makeSection(const QString& title, const QString& information,
                                                const QString& checkBoxTitle,
                                                QCheckBox** checkBox) {
    auto* section = new QFrame(this);
    section->setObjectName(QStringLiteral("optionsSection"));
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* titleLabel = new QLabel(title, section);
    titleLabel->setObjectName(QStringLiteral("optionsSectionTitle"));
    layout->addWidget(titleLabel);
    auto* body = new QVBoxLayout();
    body->setContentsMargins(10, 4, 10, 10);
    body->setSpacing(8);
    auto* informationLabel = new QLabel(information, section);
    informationLabel->setObjectName(QStringLiteral("optionsSectionInformation"));
    informationLabel->setWordWrap(true);
    body->addWidget(informationLabel);
    *checkBox = new QCheckBox(checkBoxTitle, section);
    body->addWidget(*checkBox);
    // body was made without a parent; addLayout() hands it to the section's layout, which owns it
    // from then on.
    layout->addLayout(body);
    return section;
}

void LQOptionsWindowController::okButtonPressed() {
    accept();
}

void LQOptionsWindowController::cancelButtonPressed() {
    reject();
}

// Overrides the QDialog slot, so the delegate hears of it however the dialog is accepted. It is
// told first, while the dialog is not yet hidden and has no result.
void LQOptionsWindowController::accept() {
    if (_delegate)
        _delegate->optionsWindowSaved(this);
    QDialog::accept();
}

// Escape and the window's close button get here without a press of Cancel, so the delegate call
// belongs here and not in cancelButtonPressed().
void LQOptionsWindowController::reject() {
    if (_delegate)
        _delegate->optionsWindowCanceled(this);
    QDialog::reject();
}
