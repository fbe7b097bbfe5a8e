#pragma once

#include "HistoryBar.h"

namespace tessivo {

// The top bar as installed: its pressed images in the orange accent.
class StyledHistoryBar : public HistoryBar {
    Q_OBJECT
public:
    explicit StyledHistoryBar(QWidget* parent = nullptr);

protected:
    QString alternateImageName(const QString& name) const override;
};

} // namespace tessivo
