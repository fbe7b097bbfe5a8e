#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace tessivo {

// A button title with its own font, alignment and colour, for the styled
// buttons and links of the windows.
class StyledText {
public:
    static constexpr const char* kButtonFontFamily = "Helvetica Neue";

    // The light button font at `pointSize`.
    static StyledText buttonTitle(const QString& title, double pointSize, Qt::Alignment alignment,
                                  const QColor& color);
    // Underlined once, like a link.
    static StyledText underlinedButtonTitle(const QString& title, const QFont& font,
                                            Qt::Alignment alignment, const QColor& color);

    // Sets text, font, colour and, where the widget has one, alignment.
    void applyTo(QWidget& widget) const;

    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignCenter;
    QColor color;
};

} // namespace tessivo
