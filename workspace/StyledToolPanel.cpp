#include "StyledToolPanel.h"

namespace tessivo {

StyledToolPanel::StyledToolPanel(EditorWindow* controller, QWidget* parent)
    : ToolPanel(controller, parent) {
    // The base constructor styled with its own accent.
    applyStyle();
}

} // namespace tessivo
