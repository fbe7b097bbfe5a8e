/*
 * Turns the chosen export settings into what a writer needs: a quality number, a file suffix, a
 * format name, and a message when the combination cannot be written. The methods only read the
 * fields, so their order is free, but none of the others consults problem(); a caller has to ask
 * it first.
 */
#include "ExportSettings.h"

namespace tessivo {

int ExportSettings::effectiveQuality() const {
    // An explicit quality wins unchecked, even for PNG; problem() is what reports a 0 or a 150.
    if (quality)
        return *quality;
    switch (format) {
    case Format::WebP:
        return kLosslessWebPQuality;
    case Format::Jpeg:
        return kDefaultJpegQuality;
    case Format::Png:
        break;
    }
    // Qt takes -1 as the writer's own default quality.
    return -1;
}

QString ExportSettings::suffix() const {
    switch (format) {
    case Format::WebP:
        return QStringLiteral("webp");
    case Format::Jpeg:
        return QStringLiteral("jpg");
    case Format::Png:
        break;
    }
    return QStringLiteral("png");
}

QByteArray ExportSettings::writerFormat() const {
    return format == Format::Jpeg ? QByteArrayLiteral("jpeg") : suffix().toLatin1();
}

QString ExportSettings::problem() const {
    // JPEG has no alpha: transparency would come out black.
    if (format == Format::Jpeg && !background)
        return QStringLiteral("JPEG has no transparency: it needs a background colour");
    if (quality && (*quality < 1 || *quality > 100))
        return QStringLiteral("the quality must be between 1 and 100");
    if (trimMargin < 0)
        return QStringLiteral("the trim margin must be 0 or more");
    if (maxSize < 0)
        return QStringLiteral("the size must be 0 or more");
    return {};
}

std::optional<ExportSettings::Format> ExportSettings::formatNamed(const QString& name) {
    // Lowered first, so "JPG" and "jpg" both match; ".jpg" with its dot gives no format.
    const QString lower = name.toLower();
    if (lower == QLatin1String("png"))
        return Format::Png;
    if (lower == QLatin1String("webp"))
        return Format::WebP;
    if (lower == QLatin1String("jpeg") || lower == QLatin1String("jpg"))
        return Format::Jpeg;
    return std::nullopt;
}

} // namespace tessivo
