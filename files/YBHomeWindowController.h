#pragma once

#include "LQHomeWindowController.h"

// The home hub as installed: the orange accent, the links to the product's
// web pages and the update check.
class YBHomeWindowController : public LQHomeWindowController {
    Q_OBJECT
public:
    static constexpr QColor kAccentColor = QColor(247, 150, 30);

    explicit YBHomeWindowController(LQHomeSamples& samples, QWidget* parent = nullptr);

    void feedbackButtonPressed();
    void checkForUpdatesButtonPressed();

protected:
    QColor accentColor() const override;
};
