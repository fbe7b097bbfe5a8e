#include "StyledHistoryBar.h"

namespace tessivo {

StyledHistoryBar::StyledHistoryBar(Canvas& canvas, QWidget* parent)
    : HistoryBar(canvas, parent, DeferLoad{}) {
    awakeFromNib();
}

QString StyledHistoryBar::alternateImageName(const QString& name) const {
    return QStringLiteral("yb_") + name;
}

} // namespace tessivo
