/*
 * Prefixes the history bar's alternate image names, keeping their case, with loading deferred
 * until this override is in force.
 */
#include "StyledHistoryBar.h"

namespace tessivo {

StyledHistoryBar::StyledHistoryBar(QWidget* parent) : HistoryBar(parent, DeferLoad{}) {
    awakeFromNib();
}

QString StyledHistoryBar::alternateImageName(const QString& name) const {
    return QStringLiteral("yb_") + name;
}

} // namespace tessivo
