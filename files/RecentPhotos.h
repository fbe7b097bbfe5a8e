#pragma once

#include "RecentPhoto.h"
#include "SamplePhotos.h"

#include <QImage>
#include <QList>
#include <QString>

namespace tessivo {

// The recent-images list under SettingsKeys::RecentImages: most recent
// first, at most 8 records, no two with the same path. A stored value that
// cannot be read counts as no recent images.
class RecentPhotos {
public:
    static constexpr int kMaximumCount = 8;

    // True when the key is present (an empty list is present).
    static bool hasStoredList();
    static QList<RecentPhoto> storedList();
    static void store(const QList<RecentPhoto>& items);

    // A new record for an opened image.
    static RecentPhoto recentImageItemWithImage(const QImage& image, const QString& path);
    // Records an opened image, unless the home hub shows the samples or the
    // image is one of them; keeps the application controller's in-memory copy in step.
    static void createItemFromImage(const QImage& image, const QString& path,
                                    QList<RecentPhoto>& recentPhotos, const SamplePhotos& samples);
};

} // namespace tessivo
