#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace tessivo {

// The hub's fixed pages and its look: the window itself keeps what changes
// (the recent photos, the tabs, the commands).
namespace HomePages {

// A label the style sheet finds by `objectName`.
QLabel* label(const QString& text, const char* objectName, QWidget* parent);
// A bundled icon at `size` pixels square.
QLabel* imageLabel(const char* imageName, int size, QWidget* parent);
// Three steps: open, paint, save.
QWidget* tutorialsPage(QWidget* parent);
// The name, version, a short text and the samples' credit.
QWidget* aboutPage(QWidget* parent);
// `accent` fills the Open button and tints hovered commands; `selected`
// marks the chosen tab and the tutorial's numbers.
QString styleSheet(const QColor& accent, const QColor& selected);

} // namespace HomePages

} // namespace tessivo
