#include "LQProductLinks.h"

#include "UserDefaults.h"

#include <QDesktopServices>

namespace {

struct LinkSetting {
    const QString& key;
    const QString& fallback;
};

LinkSetting setting(LQProductLinks::Link link) {
    switch (link) {
    case LQProductLinks::TechnicalSupport:
        return {LQProductLinks::kSupportKey, LQProductLinks::kDefaultSupport};
    case LQProductLinks::Feedback:
        return {LQProductLinks::kFeedbackKey, LQProductLinks::kDefaultFeedback};
    case LQProductLinks::Updates:
        return {LQProductLinks::kUpdatesKey, LQProductLinks::kDefaultUpdates};
    case LQProductLinks::Homepage:
        break;
    }
    return {LQProductLinks::kHomepageKey, LQProductLinks::kDefaultHomepage};
}

} // namespace

QUrl LQProductLinks::url(Link link) {
    const LinkSetting s = setting(link);
    const QUrl stored(UserDefaults::standard().value(s.key).toString(), QUrl::StrictMode);
    // A hand-edited value that is not a web address falls back to the default.
    if (stored.isValid() &&
        (stored.scheme() == QLatin1String("https") || stored.scheme() == QLatin1String("http")))
        return stored;
    return QUrl(s.fallback);
}

bool LQProductLinks::open(Link link) {
    return QDesktopServices::openUrl(url(link));
}
