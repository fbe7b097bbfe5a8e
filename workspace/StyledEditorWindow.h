#pragma once

#include "EditorWindow.h"

namespace tessivo {

// The editing window as installed: the styled side panel and filmstrip, and
// their accent colour.
class StyledEditorWindow : public EditorWindow {
    Q_OBJECT
public:
    StyledEditorWindow(Document& document, CutoutRunner& runner, QWidget* parent = nullptr);

protected:
    BottomBarStyle bottomBarStyle() const override;
    HistoryBar* makeHistoryBar() override;
    QString alternateImageName(const QString& name) const override;
};

} // namespace tessivo
