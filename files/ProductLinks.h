#pragma once

#include <QUrl>

#include <functional>

class QWidget;

namespace tessivo {

// The maker's web pages opened from the home hub and the about window. Each
// address is a user-defaults key with a built-in default (SettingsKeys), so
// a packager can point them elsewhere without a rebuild.
class ProductLinks {
public:
    enum Link { Homepage, TechnicalSupport, Feedback, Updates };

    using Browser = std::function<bool(const QUrl&)>;

    static QUrl url(Link link);
    // Opens the page in the default browser. Where none starts, a warning over
    // `parent` shows the address, so the user can type it in by hand.
    static bool open(Link link, QWidget* parent = nullptr);
    // Tests stand in for the desktop's browser; empty restores it.
    static void setBrowserForTesting(Browser browser);
};

} // namespace tessivo
