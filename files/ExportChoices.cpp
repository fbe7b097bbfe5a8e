/*
 * Turns the dialog's choices into settings for the engine, tells why a combination cannot be
 * written, and keeps the choices between exports as one map in the settings. remember writes the
 * map and remembered reads it back field by field under the same keys; a field that is missing or
 * unreadable keeps its default, so one bad entry does not cost the others.
 */
#include "ExportChoices.h"

#include "Settings.h"

#include <QVariantMap>

#include <algorithm>

namespace tessivo {

namespace {

// The fields of the stored map.
const QString kFormat = QStringLiteral("format");
const QString kQuality = QStringLiteral("quality");
const QString kWebPLossless = QStringLiteral("webp_lossless");
const QString kTrim = QStringLiteral("trim");
const QString kTrimMargin = QStringLiteral("trim_margin");
const QString kTrimMarginInPercent = QStringLiteral("trim_margin_in_percent");
const QString kBackground = QStringLiteral("background");
const QString kColour = QStringLiteral("colour");
const QString kShadow = QStringLiteral("shadow");
const QString kShadowX = QStringLiteral("shadow_x_percent");
const QString kShadowY = QStringLiteral("shadow_y_percent");
const QString kShadowBlur = QStringLiteral("shadow_blur_percent");
const QString kShadowOpacity = QStringLiteral("shadow_opacity");
const QString kLimitSize = QStringLiteral("limit_size");
const QString kLongerSide = QStringLiteral("longer_side");

// The position in this list is the value of the Background enum, which is cast both ways:
// "montage" is 2. The two must keep the same order.
const QStringList kBackgroundNames = {QStringLiteral("transparent"), QStringLiteral("colour"),
                                      QStringLiteral("montage")};

// A field of the wrong kind (a hand-edited file) keeps `fallback`.
double number(const QVariantMap& map, const QString& key, double fallback) {
    // A missing key gives an invalid variant, which also fails to convert and so keeps the
    // fallback.
    bool ok = false;
    const double value = map.value(key).toDouble(&ok);
    return ok ? value : fallback;
}

bool flag(const QVariantMap& map, const QString& key, bool fallback) {
    // Compared as text, so a real bool and the word read from a settings file both work. Anything
    // else, such as "1", gives the fallback.
    const QString text = map.value(key).toString();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return fallback;
}

} // namespace

ExportSettings ExportChoices::exportSettings() const {
    ExportSettings out = settings;
    // Whatever quality the copied settings carry is dropped first. A quality of 80 goes out for
    // JPEG and lossy WebP, and is left unset for PNG and lossless WebP.
    out.quality.reset();
    if (settings.format == ExportSettings::Format::Jpeg ||
        (settings.format == ExportSettings::Format::WebP && !webpLossless))
        out.quality = quality;
    out.background.reset();
    if (background == Background::Colour)
        out.background = colour;
    // A size limit that is switched off goes out as 0, while longerSide keeps its number for the
    // next time.
    out.maxSize = limitSize ? longerSide : 0;
    return out;
}

QString ExportChoices::problem() const {
    if (settings.format == ExportSettings::Format::Jpeg && !allowsJpeg())
        return QStringLiteral("JPEG has no transparency: it needs a background");
    // A local copy: the black set below serves only the check and does not reach the export.
    ExportSettings checked = exportSettings();
    // The montage is a background too.
    if (background == Background::Montage)
        checked.background = QColor(Qt::black);
    return checked.problem();
}

ExportChoices ExportChoices::remembered() {
    const QVariantMap map = Settings::value(SettingsKeys::ExportChoices).toMap();
    // Starts from the defaults, so each field's present value is its own fallback below.
    ExportChoices c;
    ExportSettings& s = c.settings;
    s.format = ExportSettings::formatNamed(map.value(kFormat).toString()).value_or(s.format);
    // A stored 250 becomes 100 and a 0 becomes 1; fractions are cut off.
    c.quality = std::clamp(int(number(map, kQuality, c.quality)), 1, 100);
    c.webpLossless = flag(map, kWebPLossless, c.webpLossless);
    s.trim = flag(map, kTrim, s.trim);
    s.trimMargin = std::max(0.0, number(map, kTrimMargin, s.trimMargin));
    s.trimMarginInPercent = flag(map, kTrimMarginInPercent, s.trimMarginInPercent);
    // An unknown or missing name gives -1, which must not be cast to the enum.
    const qsizetype background = kBackgroundNames.indexOf(map.value(kBackground).toString());
    if (background >= 0)
        c.background = Background(background);
    if (const QColor colour(map.value(kColour).toString()); colour.isValid())
        c.colour = colour;
    s.shadow = flag(map, kShadow, s.shadow);
    s.shadowOffsetPercent = {number(map, kShadowX, s.shadowOffsetPercent.x()),
                             number(map, kShadowY, s.shadowOffsetPercent.y())};
    s.shadowBlurPercent = std::max(0.0, number(map, kShadowBlur, s.shadowBlurPercent));
    s.shadowOpacity = std::clamp(number(map, kShadowOpacity, s.shadowOpacity), 0.0, 1.0);
    c.limitSize = flag(map, kLimitSize, c.limitSize);
    c.longerSide = std::max(1, int(number(map, kLongerSide, c.longerSide)));
    return c;
}

// The format is stored as its file suffix, which formatNamed turns back into a format. The colour
// is stored as #rrggbb, without its alpha.
void ExportChoices::remember() const {
    const QVariantMap map = {
        {kFormat, settings.suffix()},
        {kQuality, quality},
        {kWebPLossless, webpLossless},
        {kTrim, settings.trim},
        {kTrimMargin, settings.trimMargin},
        {kTrimMarginInPercent, settings.trimMarginInPercent},
        {kBackground, kBackgroundNames.value(int(background))},
        {kColour, colour.name()},
        {kShadow, settings.shadow},
        {kShadowX, settings.shadowOffsetPercent.x()},
        {kShadowY, settings.shadowOffsetPercent.y()},
        {kShadowBlur, settings.shadowBlurPercent},
        {kShadowOpacity, settings.shadowOpacity},
        {kLimitSize, limitSize},
        {kLongerSide, longerSide},
    };
    Settings::setValue(SettingsKeys::ExportChoices, map);
}

} // namespace tessivo
