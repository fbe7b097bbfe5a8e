#include "OptionsWindow.h"

#include "Translations.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessivo {

namespace {
constexpr int kWindowWidth = 460;
} // namespace

OptionsWindow::OptionsWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(kLayoutName);
    setWindowTitle(qtTrId("Command_OptionsText"));
    setModal(false);
    setFixedWidth(kWindowWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->setSpacing(14);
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
    connect(_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    setStyleSheet(QStringLiteral(
        "#optionsSection { border: 1px solid #4a4a4a; border-radius: 4px; }"
        "#optionsSectionTitle { background: palette(button); font-weight: 600;"
        "  padding: 6px 10px; border-top-left-radius: 4px; border-top-right-radius: 4px; }"
        "#optionsSectionInformation { color: #bdbdbd; }"));
}

QWidget* OptionsWindow::makeSection(const QString& title, const QString& information,
                                    const QString& checkBoxTitle, QCheckBox** checkBox) {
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
    layout->addLayout(body);
    return section;
}

} // namespace tessivo
