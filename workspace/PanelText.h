#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace tessivo {

// A caption of the tool panel's sections, styled by the panel's style sheet.
QLabel* panelCaption(const QString& text, QWidget* parent);
// "save changes" -> "Save Changes": how the sections' buttons are titled.
QString capitalizedWords(const QString& text);

} // namespace tessivo
