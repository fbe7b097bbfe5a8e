#pragma once

#include "HomeWindow.h"

namespace tessivo {

// The home hub as installed: the orange accent, the links to the product's
// web pages and the update check.
class StyledHomeWindow : public HomeWindow {
    Q_OBJECT
public:
    static constexpr QColor kAccentColor = QColor(247, 150, 30);

    explicit StyledHomeWindow(SamplePhotos& samples, QWidget* parent = nullptr);

    void feedbackButtonPressed();
    void checkForUpdatesButtonPressed();

protected:
    QColor accentColor() const override;
};

} // namespace tessivo
