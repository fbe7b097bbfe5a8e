/*
 * Turns a Link into a web address from user defaults and opens it. open() asks url(), which reads
 * the key chosen by setting(), and shows a warning with the address when the page cannot be
 * opened. While testBrowser holds a function, that function gets the address in place of the
 * desktop's browser.
 */
#include "LQProductLinks.h"

#include "LQAlert.h"
#include "LocalizedKey.h"
#include "UserDefaults.h"

#include <QDesktopServices>

namespace {

LQProductLinks::Browser testBrowser;

const LQSettingsKeys::Key& setting(LQProductLinks::Link link) {
    switch (link) {
    case LQProductLinks::TechnicalSupport:
        return LQSettingsKeys::SupportURL;
    case LQProductLinks::Feedback:
        return LQSettingsKeys::FeedbackURL;
    case LQProductLinks::Updates:
        return LQSettingsKeys::UpdatesURL;
    case LQProductLinks::Homepage:
        break;
    }
    // Homepage breaks out of the switch to here, so the function returns a key on every path.
    return LQSettingsKeys::HomepageURL;
}

} // namespace

QUrl LQProductLinks::url(Link link) {
    const LQSettingsKeys::Key& key = setting(link);
    // StrictMode refuses malformed text instead of repairing it. A well-formed ftp address parses,
    // but fails the scheme test below.
    const QUrl stored(UserDefaults::value(key).toString(), QUrl::StrictMode);
    // A hand-edited value that is not a web address falls back to the default.
    if (stored.isValid() &&
        (stored.scheme() == QLatin1String("https") || stored.scheme() == QLatin1String("http")))
        return stored;
    return QUrl(key.defaultValue.toString());
}

void LQProductLinks::setBrowserForTesting(Browser browser) {
    testBrowser = std::move(browser);
}

bool LQProductLinks::open(Link link, QWidget* parent) {
    const QUrl address = url(link);
    if (testBrowser ? testBrowser(address) : QDesktopServices::openUrl(address))
        return true;
    LQAlert::runWarning(LQKey("Warning"), LQKey("CannotOpenWebPage"), {LQKey("OK")}, parent,
                        {address.toString()});
    return false;
}
