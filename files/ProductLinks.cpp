#include "ProductLinks.h"

#include "Alert.h"
#include "Settings.h"
#include <QtGlobal>

#include <QDesktopServices>

namespace tessivo {

namespace {

ProductLinks::Browser testBrowser;

const SettingsKeys::Key& setting(ProductLinks::Link link) {
    switch (link) {
    case ProductLinks::TechnicalSupport:
        return SettingsKeys::SupportURL;
    case ProductLinks::Feedback:
        return SettingsKeys::FeedbackURL;
    case ProductLinks::Updates:
        return SettingsKeys::UpdatesURL;
    // Leaves the switch for the return below, which also covers a value outside the enum.
    case ProductLinks::Homepage:
        break;
    }
    return SettingsKeys::HomepageURL;
}

} // namespace

QUrl ProductLinks::url(Link link) {
    const SettingsKeys::Key& key = setting(link);
    const QUrl stored(Settings::value(key).toString(), QUrl::StrictMode);
    // A hand-edited value that is not a web address falls back to the default.
    if (stored.isValid() &&
        (stored.scheme() == QLatin1String("https") || stored.scheme() == QLatin1String("http")))
        return stored;
    return QUrl(key.defaultValue.toString());
}

void ProductLinks::setBrowserForTesting(Browser browser) {
    testBrowser = std::move(browser);
}

bool ProductLinks::open(Link link, QWidget* parent) {
    const QUrl address = url(link);
    // An empty std::function tests false, which selects the real browser.
    if (testBrowser ? testBrowser(address) : QDesktopServices::openUrl(address))
        return true;
    Alert::runWarning(QT_TRID_NOOP("Warning"), QT_TRID_NOOP("CannotOpenWebPage"),
                      {QT_TRID_NOOP("OK")}, parent, {address.toString()});
    return false;
}

} // namespace tessivo
