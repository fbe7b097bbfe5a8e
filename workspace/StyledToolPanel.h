#pragma once

#include "ToolPanel.h"

namespace tessivo {

// The installed side panel: the orange accent of the styled window.
class StyledToolPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr QColor kAccent{247, 150, 30};
    explicit StyledToolPanel(EditorWindow* controller, QWidget* parent = nullptr);

protected:
    QColor accentColor() const override { return kAccent; }
};

} // namespace tessivo
