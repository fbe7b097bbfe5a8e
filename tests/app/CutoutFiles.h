#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace tessivo {

// Running tessivo-cutout as a user would, and the files it is given.

constexpr int kRunTimeoutMs = 120000;

struct Finished {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// `inChild` runs in the child between fork and exec.
Finished runCutout(const QStringList& arguments, const std::function<void()>& inChild = {});
// Runs the command with arguments that are bytes, as a shell hands them over:
// QProcess would pass them through QString, which is the fault looked for.
Finished runCutoutWithBytes(const QList<QByteArray>& arguments);

bool writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);
// A PNG whose pixel data fails its checksum: libpng gives up on it.
QByteArray pngWithDamagedPixels(const QString& path);

// A disc scene and its marks as files, as a user would hand them over, and
// two unusable inputs: marks of another size and a text file named like a photo.
class CutoutFiles {
public:
    explicit CutoutFiles(const QSize& size);
    QString dir() const { return _dir.path(); }
    QString path(const QString& name) const { return _dir.filePath(name); }
    QString photo() const { return path(QStringLiteral("photo.png")); }
    QString marks() const { return path(QStringLiteral("marks.png")); }
    QString out() const { return path(QStringLiteral("out.png")); }
    QString otherSizeMarks() const { return path(QStringLiteral("small.png")); }
    QString notAPhoto() const { return path(QStringLiteral("notes.jpg")); }
    QString cutShort() const { return path(QStringLiteral("cut.jpg")); }
    // A reader that opens it waits for a writer forever.
    QString fifo() const { return path(QStringLiteral("pipe.png")); }
    QString photoLink() const { return path(QStringLiteral("link.png")); }
    // Leads into a folder that does not exist.
    QString danglingLink() const { return path(QStringLiteral("dangling.png")); }
    QString damagedPng() const { return path(QStringLiteral("damaged.png")); }
    const QImage& subject() const { return _subject; }
    // Names with their kind and contents: replacing the FIFO or an input shows.
    QStringList entries() const;

private:
    QTemporaryDir _dir;
    QImage _subject;
};

} // namespace tessivo
