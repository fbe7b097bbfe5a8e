#pragma once

#include <QString>
#include <QUrl>

// The maker's web pages opened from the home hub and the about window. Each
// address is a user-defaults key with a built-in default, so a packager can
// point them elsewhere without a rebuild.
class LQProductLinks {
public:
    enum Link { Homepage, TechnicalSupport, Feedback, Updates };

    static inline const QString kHomepageKey = QStringLiteral("homepage_url");
    static inline const QString kSupportKey = QStringLiteral("support_url");
    static inline const QString kFeedbackKey = QStringLiteral("feedback_url");
    static inline const QString kUpdatesKey = QStringLiteral("updates_url");

    static inline const QString kDefaultHomepage = QStringLiteral("https://tessivo.example/");
    static inline const QString kDefaultSupport = QStringLiteral("https://tessivo.example/support");
    static inline const QString kDefaultFeedback =
        QStringLiteral("https://tessivo.example/feedback");
    static inline const QString kDefaultUpdates =
        QStringLiteral("https://tessivo.example/download");

    static QUrl url(Link link);
    // Opens the page in the default browser.
    static bool open(Link link);
};
