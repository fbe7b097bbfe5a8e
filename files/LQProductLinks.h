#pragma once

#include <QUrl>

// The maker's web pages opened from the home hub and the about window. Each
// address is a user-defaults key with a built-in default (LQSettingsKeys), so
// a packager can point them elsewhere without a rebuild.
class LQProductLinks {
public:
    enum Link { Homepage, TechnicalSupport, Feedback, Updates };

    static QUrl url(Link link);
    // Opens the page in the default browser.
    static bool open(Link link);
};
