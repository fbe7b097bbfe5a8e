/*
 * Keeps a capped list of recent images in user defaults. createItemFromImage() describes an opened
 * image, puts it at the front of the stored list and writes the result to both the caller's array
 * and the defaults, so the two agree afterwards. Before any list is stored, it appends to the
 * caller's array and stores that instead. Sample images are left out.
 */
#include "LQRecentImageStore.h"

#include "LQBundle.h"
#include "LQHomeWindowController.h"
#include "UserDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

QDateTime creationDate(const QFileInfo& info) {
    // Not every file system records a birth time; the last change is the
    // nearest thing it does record.
    const QDateTime born = info.birthTime();
    return born.isValid() ? born : info.lastModified();
}

} // namespace

bool LQRecentImageStore::hasStoredList() {
    return UserDefaults::contains(LQSettingsKeys::RecentImages);
}

// One entry that cannot be read empties the whole result. hasStoredList() still answers true then,
// so the next createItemFromImage() stores a list of just the new item.
QList<LQRecentImageItem> LQRecentImageStore::storedList() {
    const QVariantList stored = UserDefaults::value(LQSettingsKeys::RecentImages).toList();
    QList<LQRecentImageItem> items;
    for (const QVariant& value : stored) {
        const std::optional<LQRecentImageItem> item = LQRecentImageItem::fromVariant(value);
        if (!item)
            return {};
        items.append(*item);
    }
    return items.mid(0, kMaximumCount);
}

void LQRecentImageStore::store(const QList<LQRecentImageItem>& items) {
    QVariantList list;
    for (const LQRecentImageItem& item : items)
        list.append(item.toVariantMap());
    UserDefaults::setValue(LQSettingsKeys::RecentImages, list);
}

LQRecentImageItem LQRecentImageStore::recentImageItemWithImage(const QImage& image,
                                                               const QString& path) {
    const QFileInfo file(QDir::cleanPath(path));
    LQRecentImageItem item;
    item.name = file.fileName();
    item.path = path;
    item.dimensions = LQRecentImageItem::dimensionsWithImage(image, {});
    // SI units count in thousands: 1,500,000 bytes reads as 1.5 MB in an English locale.
    item.size = QLocale().formattedDataSize(file.size(), 1, QLocale::DataSizeSIFormat);
    item.date_taken = LQRecentImageItem::formattedDate(creationDate(file));
    item.date = LQRecentImageItem::formattedDate(QDateTime::currentDateTime());
    return item;
}

void LQRecentImageStore::createItemFromImage(const QImage& image, const QString& path,
                                             QList<LQRecentImageItem>& recentImagesArray,
                                             const LQHomeSamples& samples) {
    if (samples.enabled() || LQBundle::isBundledSample(path))
        return;
    const LQRecentImageItem item = recentImageItemWithImage(image, path);
    if (!hasStoredList()) {
        recentImagesArray.append(item);
        store(recentImagesArray);
        return;
    }
    QList<LQRecentImageItem> items = storedList();
    // The old entry goes before the list is trimmed. With a limit of three, reopening B in A, B, C
    // leaves A, C and ends as B, A, C; trimming first would lose C.
    const auto same = std::find_if(items.begin(), items.end(),
                                   [&](const LQRecentImageItem& it) { return it.path == path; });
    if (same != items.end())
        items.erase(same);
    items = items.mid(0, kMaximumCount - 1);
    items.prepend(item);
    recentImagesArray = items;
    store(items);
}
