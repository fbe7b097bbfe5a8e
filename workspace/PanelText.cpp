/*
 * Makes caption labels and capitalizes button titles for the panel's sections.
 */
#include "PanelText.h"

#include <QLabel>
#include <QStringList>

namespace tessivo {

QLabel* panelCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("caption"));
    return label;
}

QString capitalizedWords(const QString& text) {
    QStringList words = text.split(QLatin1Char(' '));
    for (QString& word : words) {
        // Two spaces in a row give an empty word, which has no first character but keeps the
        // spacing when joined.
        if (!word.isEmpty())
            word[0] = word[0].toUpper();
    }
    return words.join(QLatin1Char(' '));
}

} // namespace tessivo
