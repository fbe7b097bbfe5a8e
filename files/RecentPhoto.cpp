/*
 * Converts a recent-photo record to and from the map kept in the settings, and formats the texts
 * it holds. Writing and reading walk the same table of keys and members, so the two directions
 * cannot drift apart.
 */
#include "RecentPhoto.h"

#include <QLocale>

#include "ImageRotated.h"

#include <utility>

namespace tessivo {

namespace {

// A new text field needs a row in the table below, or it is neither written nor read back. Records
// stored before the row was added would then fail fromVariant().
struct Field {
    const QString& key;
    QString RecentPhoto::*member;
};

// Field order is the order of the stored record.
const Field kFields[] = {
    {RecentPhoto::kNameKey, &RecentPhoto::name},
    {RecentPhoto::kPathKey, &RecentPhoto::path},
    {RecentPhoto::kFormatKey, &RecentPhoto::format},
    {RecentPhoto::kDimensionsKey, &RecentPhoto::dimensions},
    {RecentPhoto::kSizeKey, &RecentPhoto::size},
    {RecentPhoto::kDateKey, &RecentPhoto::date},
    {RecentPhoto::kDateTakenKey, &RecentPhoto::date_taken},
};

// EXIF orientations 5 to 8 include a quarter turn, which exchanges width and height; 1 to 4 only
// mirror or turn by 180 degrees.
bool isRotatedOrientation(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

} // namespace

QVariantMap RecentPhoto::toVariantMap() const {
    QVariantMap map;
    for (const Field& field : kFields)
        map.insert(field.key, this->*field.member);
    return map;
}

std::optional<RecentPhoto> RecentPhoto::fromVariant(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    RecentPhoto item;
    for (const Field& field : kFields) {
        const QVariant stored = map.value(field.key);
        // A missing key yields an invalid QVariant, so this one test rejects both absent and
        // non-text values. An empty string is accepted.
        if (stored.typeId() != QMetaType::QString)
            return std::nullopt;
        item.*field.member = stored.toString();
    }
    return item;
}

QString RecentPhoto::dimensionsWithImage(const QImage& image, const QVariantMap& imageProperties) {
    const QString widthKey = QLatin1String(kImagePropertyPixelWidth);
    const QString heightKey = QLatin1String(kImagePropertyPixelHeight);
    if (imageProperties.contains(widthKey) && imageProperties.contains(heightKey)) {
        // The stored pixels are described before turning: 4000 by 3000 with orientation 6 gives
        // "3000 x 4000 px". Without both properties, the image's own size is used below with no
        // swap.
        int width = imageProperties.value(widthKey).toInt();
        int height = imageProperties.value(heightKey).toInt();
        const QVariant orientation =
            imageProperties.value(QLatin1String(kImagePropertyOrientation));
        if (orientation.isValid() && isRotatedOrientation(orientation.toInt()))
            std::swap(width, height);
        return QString::fromLatin1(kDimensionsFormat).arg(width).arg(height);
    }
    if (!image.isNull())
        return QString::fromLatin1(kDimensionsFormat).arg(image.width()).arg(image.height());
    return {};
}

QString RecentPhoto::formattedDate(const QDateTime& dateTime) {
    // Qt's "hh" is the 24-hour hour unless an AM/PM marker follows, so the
    // 12-hour hour is written by hand.
    const int hour = dateTime.time().hour() % 12;
    return dateTime.toString(QStringLiteral("dd/MM/yyyy ")) +
           QStringLiteral("%1").arg(hour == 0 ? 12 : hour, 2, 10, QLatin1Char('0')) +
           dateTime.toString(QStringLiteral(":mm"));
}

QString RecentPhoto::shownDate(const QDateTime& dateTime) {
    return QLocale().toString(dateTime, QLocale::ShortFormat);
}

QDateTime RecentPhoto::fileDate(const QFileInfo& file) {
    const QDateTime born = file.birthTime();
    return born.isValid() ? born : file.lastModified();
}

} // namespace tessivo
