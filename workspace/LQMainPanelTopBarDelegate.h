#pragma once

// What the top bar tells the editing window. Every operation is optional.
class LQMainPanelTopBarDelegate {
public:
    virtual ~LQMainPanelTopBarDelegate() = default;
    virtual void saveButtonPressed() {}
};
