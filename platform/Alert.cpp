#include "Alert.h"

#include "ModalDialog.h"
#include "Translations.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace tessivo {

namespace {
Alert::AnswerProvider answerProvider;
} // namespace

void Alert::setAnswerProvider(AnswerProvider provider) {
    answerProvider = std::move(provider);
}

int Alert::runWarning(const char* messageKey, const char* informativeKey,
                      const QStringList& buttonKeys, QWidget* parent,
                      const QStringList& arguments) {
    const Request request{QString::fromLatin1(messageKey), QString::fromLatin1(informativeKey),
                          buttonKeys, arguments};
    if (answerProvider)
        return answerProvider(request);

    QString text = qtTrId(informativeKey);
    for (const QString& argument : arguments)
        text = text.arg(argument);
    QMessageBox box(QMessageBox::Warning, qtTrId(messageKey), text, QMessageBox::NoButton,
                    ModalDialog::ownerFor(parent));
    // File names and addresses are shown as typed, never read as markup, and
    // can be copied (an address to paste into a browser).
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.setWindowModality(Qt::ApplicationModal);
    QList<QAbstractButton*> buttons;
    for (const QString& key : buttonKeys) {
        const QByteArray id = key.toLatin1();
        buttons.append(box.addButton(qtTrId(id.constData()), QMessageBox::AcceptRole));
    }
    // Callers put the answer that keeps the user's work first and the one
    // that cancels last: Enter takes the first, Escape the last.
    if (!buttons.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.constFirst()));
        box.setEscapeButton(buttons.constLast());
    }
    ModalDialog::exec(box);
    const int index = int(buttons.indexOf(box.clickedButton()));
    // Closing the box without a button counts as the last (cancelling) answer.
    return FirstButton + (index < 0 ? int(buttons.size()) - 1 : index);
}

} // namespace tessivo
