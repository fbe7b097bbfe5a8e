#pragma once

#include "RecentPhoto.h"
#include "SamplePhotos.h"

#include <QByteArray>
#include <QList>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace tessivo {

// A private world for the home hub's tests: settings in a temporary file, a
// bundle folder holding the two sample photos, and photos made on demand.
// The settings and the bundle location are restored afterwards.
class HomeSandbox {
public:
    HomeSandbox();
    ~HomeSandbox();

    QSettings& settings() { return *_settings; }
    QString samplePath(int number) const;
    // A small JPEG in the sandbox; a non-default orientation is written as
    // its EXIF tag, the pixels stay as given.
    QString writePhoto(const QString& name, const QSize& size = {64, 48}, int orientation = 1);
    // What the application controller does with every photo it opens.
    void open(const QString& path);
    QStringList storedPaths() const;

    QList<RecentPhoto> recentPhotos;
    // What the application controller keeps across hub windows.
    SamplePhotos samples;

private:
    QTemporaryDir _dir;
    std::unique_ptr<QSettings> _settings;
    QByteArray _previousResources;
};

} // namespace tessivo
