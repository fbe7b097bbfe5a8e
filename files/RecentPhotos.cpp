/*
 * Keeps the list of recently opened photos in the settings, newest first. Opening a photo builds
 * its record, merges it into the stored list and writes the whole list back, then the caller's
 * list matches what was stored.
 */
#include "RecentPhotos.h"

#include "BundledFiles.h"
#include "HomeWindow.h"
#include "Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace tessivo {

bool RecentPhotos::hasStoredList() {
    return Settings::contains(SettingsKeys::RecentImages);
}

QList<RecentPhoto> RecentPhotos::storedList() {
    const QVariantList stored = Settings::value(SettingsKeys::RecentImages).toList();
    QList<RecentPhoto> items;
    for (const QVariant& value : stored) {
        const std::optional<RecentPhoto> item = RecentPhoto::fromVariant(value);
        // One unreadable record empties the whole result; the good ones before it are not kept.
        if (!item)
            return {};
        items.append(*item);
    }
    return items.mid(0, kMaximumCount);
}

void RecentPhotos::store(const QList<RecentPhoto>& items) {
    QVariantList list;
    for (const RecentPhoto& item : items)
        list.append(item.toVariantMap());
    Settings::setValue(SettingsKeys::RecentImages, list);
}

RecentPhoto RecentPhotos::recentImageItemWithImage(const QImage& image, const QString& path) {
    const QFileInfo file(QDir::cleanPath(path));
    RecentPhoto item;
    item.name = file.fileName();
    // Kept exactly as passed, not cleaned, because createItemFromImage() finds duplicates by
    // comparing this text.
    item.path = path;
    item.dimensions = RecentPhoto::dimensionsWithImage(image, {});
    item.size = QLocale().formattedDataSize(file.size(), 1, QLocale::DataSizeSIFormat);
    item.date_taken = RecentPhoto::formattedDate(RecentPhoto::fileDate(file));
    item.date = RecentPhoto::formattedDate(QDateTime::currentDateTime());
    return item;
}

void RecentPhotos::createItemFromImage(const QImage& image, const QString& path,
                                       QList<RecentPhoto>& recentPhotos,
                                       const SamplePhotos& samples) {
    if (samples.enabled() || BundledFiles::isBundledSample(path))
        return;
    const RecentPhoto item = recentImageItemWithImage(image, path);
    // With nothing stored yet, the caller's list is the starting point; afterwards the stored list
    // is, and it replaces the caller's.
    if (!hasStoredList()) {
        recentPhotos.append(item);
        store(recentPhotos);
        return;
    }
    QList<RecentPhoto> items = storedList();
    const auto same = std::find_if(items.begin(), items.end(),
                                   [&](const RecentPhoto& it) { return it.path == path; });
    if (same != items.end())
        items.erase(same);
    // Leaves room for the new record. The duplicate is removed first, so reopening a listed photo
    // pushes no other out: with a maximum of 10 and a full list, 9 remain and this cut drops none.
    items = items.mid(0, kMaximumCount - 1);
    items.prepend(item);
    recentPhotos = items;
    store(items);
}

} // namespace tessivo
