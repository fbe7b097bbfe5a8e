/*
 * Bundles a title's text, font, alignment and colour, built by one of two factory functions, and
 * puts them on a widget with applyTo().
 */
#include "StyledText.h"

#include <QAbstractButton>
#include <QLabel>

namespace tessivo {

StyledText StyledText::buttonTitle(const QString& title, double pointSize, Qt::Alignment alignment,
                                   const QColor& color) {
    // Falls back to the nearest installed family, kept light.
    QFont font(QString::fromLatin1(kButtonFontFamily));
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Light);
    return {title, font, alignment, color};
}

StyledText StyledText::underlinedButtonTitle(const QString& title, const QFont& font,
                                             Qt::Alignment alignment, const QColor& color) {
    QFont underlined = font;
    underlined.setUnderline(true);
    return {title, underlined, alignment, color};
}

void StyledText::applyTo(QWidget& widget) const {
    widget.setFont(font);
    // Starting from the widget's own palette keeps its other roles.
    QPalette palette = widget.palette();
    // Buttons draw their text with ButtonText and labels with WindowText, so both are set, for the
    // disabled state too.
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::WindowText, color);
    widget.setPalette(palette);
    // Alignment is not used for buttons; a widget that is neither button nor label gets only font
    // and colour.
    if (auto* button = qobject_cast<QAbstractButton*>(&widget))
        button->setText(text);
    if (auto* label = qobject_cast<QLabel*>(&widget)) {
        label->setText(text);
        label->setAlignment(alignment);
    }
}

} // namespace tessivo
