/*
 * Builds the temporary world for the hub's tests and takes it down again. The constructor points
 * the application's settings and its resource folder at a temporary directory and writes two
 * sample photos there. writePhoto() adds JPEGs to it, open() records one as recent, and
 * storedPaths() reads the record back from the settings. Settings and the environment variable are
 * global to the process, so two sandboxes must not overlap.
 */
#include "HomeSandbox.h"

#include "BundledFiles.h"
#include "ExifFiles.h"
#include "HomeWindow.h"
#include "ImageFileIO.h"
#include "RecentPhotos.h"
#include "Settings.h"
#include "Translations.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace tessivo {

namespace {

QByteArray exifOrientationSegment(int orientation) {
    return ExifFiles::jpegSegment(ExifFiles::orientationBlock(orientation, true));
}

// The modulo keeps each channel within 0 to 255: with seed 1, the pixel at (10, 5) is red 83,
// green 20, blue 97.
QImage gradient(const QSize& size, int seed) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((seed * 53 + x * 3) % 256, (y * 4) % 256, (seed * 97) % 256));
    return image;
}

bool writeJpeg(const QString& path, const QImage& image, int orientation) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 90))
        return false;
    // Offset 2 skips the two bytes of the start marker. Orientation 1 is the default and needs no
    // tag.
    if (orientation != 1)
        bytes.insert(2, exifOrientationSegment(orientation)); // right after the start marker
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

HomeSandbox::HomeSandbox() {
    installTranslations();
    _settings = std::make_unique<QSettings>(_dir.filePath(QStringLiteral("settings.ini")),
                                            QSettings::IniFormat);
    Settings::setStandardForTesting(_settings.get());
    _previousResources = qgetenv("TESSIVO_RESOURCES");
    const QString bundle = _dir.filePath(QStringLiteral("bundle"));
    QDir().mkpath(QDir(bundle).filePath(QLatin1String(BundledFiles::kExamplesFolder)));
    qputenv("TESSIVO_RESOURCES", QFile::encodeName(bundle));
    for (int number = 1; number <= 2; ++number)
        writeJpeg(samplePath(number), gradient({90, 60}, number), 1);
    QDir().mkpath(_dir.filePath(QStringLiteral("photos")));
}

// Settings lets go of the object before the member is destroyed. The members then go in reverse
// order, so the settings file is closed before its directory is removed.
HomeSandbox::~HomeSandbox() {
    Settings::setStandardForTesting(nullptr);
    // A null value means the variable was not set before, so it is removed instead of being left
    // empty.
    if (_previousResources.isNull())
        qunsetenv("TESSIVO_RESOURCES");
    else
        qputenv("TESSIVO_RESOURCES", _previousResources);
}

QString HomeSandbox::samplePath(int number) const {
    return QDir(_dir.filePath(
                    QStringLiteral("bundle/%1").arg(QLatin1String(BundledFiles::kExamplesFolder))))
        .filePath(QStringLiteral("Photo_%1.jpg").arg(number));
}

QString HomeSandbox::writePhoto(const QString& name, const QSize& size, int orientation) {
    const QString path = _dir.filePath(QStringLiteral("photos/") + name);
    QDir().mkpath(QFileInfo(path).path());
    // The seed is the length of the name, so a.jpg and b.jpg of one size hold the same pixels.
    // Tell such photos apart by path.
    writeJpeg(path, gradient(size, int(name.size())), orientation);
    return path;
}

void HomeSandbox::open(const QString& path) {
    const QImage image = loadPhoto(path).image;
    // Any photo that is not a sample ends samples mode, and this has to happen before the item is
    // created, which is handed that state.
    if (!BundledFiles::isBundledSample(path))
        samples.disable();
    RecentPhotos::createItemFromImage(image, path, recentPhotos, samples);
}

QStringList HomeSandbox::storedPaths() const {
    QStringList paths;
    for (const RecentPhoto& item : RecentPhotos::storedList())
        paths.append(item.path);
    return paths;
}

} // namespace tessivo
