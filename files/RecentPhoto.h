#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace tessivo {

// One record of the recent-images list. Every field is text, kept as it was
// formatted when the image was opened.
class RecentPhoto {
public:
    // Keys of a stored record; all seven must be present for it to be read back.
    static inline const QString kNameKey = QStringLiteral("name");
    static inline const QString kPathKey = QStringLiteral("path");
    static inline const QString kFormatKey = QStringLiteral("format");
    static inline const QString kDimensionsKey = QStringLiteral("dimensions");
    static inline const QString kSizeKey = QStringLiteral("size");
    static inline const QString kDateKey = QStringLiteral("date");
    static inline const QString kDateTakenKey = QStringLiteral("date_taken");

    static constexpr const char* kDimensionsFormat = "%1 x %2 px";

    QString name;
    QString path; // the record's identity
    QString format;
    QString dimensions;
    QString size;
    QString date;
    QString date_taken;

    QVariantMap toVariantMap() const;
    // Absent unless `value` is a map holding all seven keys as text.
    static std::optional<RecentPhoto> fromVariant(const QVariant& value);

    // "W x H px" from the file's properties (turned for rotated orientations),
    // else from the image's size, else empty.
    static QString dimensionsWithImage(const QImage& image, const QVariantMap& imageProperties);
    // "dd/MM/yyyy hh:mm" with a 12-hour hour and no AM/PM marker: the stored
    // form, which cannot tell morning from evening.
    static QString formattedDate(const QDateTime& dateTime);
    // The date a card shows, in the user's locale.
    static QString shownDate(const QDateTime& dateTime);
    // When the file was made, or last changed where the file system does not
    // record its birth.
    static QDateTime fileDate(const QFileInfo& file);

    bool operator==(const RecentPhoto&) const = default;
};

} // namespace tessivo
