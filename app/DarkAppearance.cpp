/*
 * Gives the whole application the Fusion style and a dark palette with an orange accent, in one
 * call on the QApplication.
 */
#include "DarkAppearance.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace tessivo {

void applyDarkAppearance(QApplication& app) {
    // Fusion paints from the palette, whereas native styles may ignore parts of it. The
    // application takes ownership of the style object.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette;
    const QColor window(45, 45, 45);
    const QColor base(32, 32, 32);
    const QColor text(230, 230, 230);
    const QColor accent(247, 150, 30);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, QColor(60, 60, 60));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(58, 58, 58));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Link, accent);
    // setColor() without a group fills the disabled group too, so the grey for disabled text has
    // to come after the general colours or they would overwrite it.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(120, 120, 120));
    app.setPalette(palette);
}

} // namespace tessivo
