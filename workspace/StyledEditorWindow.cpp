/*
 * Supplies the styled look of the editing window by overriding the hooks for bottom bar, history
 * bar and image names. The base is constructed with loading deferred, and awakeFromNib runs from
 * this constructor, because virtual calls made during the base constructor would not reach these
 * overrides.
 */
#include "StyledEditorWindow.h"

#include "Canvas.h"
#include "StyledHistoryBar.h"

namespace tessivo {

StyledEditorWindow::StyledEditorWindow(Document& document, CutoutRunner& runner, QWidget* parent)
    : EditorWindow(document, runner, parent, DeferLoad{}) {
    awakeFromNib();
}

EditorWindow::BottomBarStyle StyledEditorWindow::bottomBarStyle() const {
    return {QColor(247, 150, 30),
            QStringLiteral("ybZoomIn"),
            QStringLiteral("ybZoomOut"),
            QStringLiteral("ybZoomOriginalSize"),
            QStringLiteral("ybZoomFit"),
            QStringLiteral("yb_pan_and_zoom"),
            QStringLiteral("yb_menu_bar_side_close"),
            QStringLiteral("yb_menu_bar_bottom_close")};
}

// Made without a parent, so the caller must take ownership.
HistoryBar* StyledEditorWindow::makeHistoryBar() {
    return new StyledHistoryBar();
}

// The name is lower-cased before the prefix goes on: "ZoomIn" becomes "yb_zoomin".
QString StyledEditorWindow::alternateImageName(const QString& name) const {
    return QStringLiteral("yb_") + name.toLower();
}

} // namespace tessivo
