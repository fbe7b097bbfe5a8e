/*
 * Checks which files pass as photos and that the desktop entry offers the same types. One test
 * creates real files and folders in a temporary directory and passes each to isReadableImageFile.
 * The other turns the readable extensions into MIME type names and compares them with the
 * MimeType= list of the desktop entry.
 */
#include "ImageTypes.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessivo {

namespace {

// Drops order and duplicates, so two extensions of one type, such as jpg and jpeg, count once.
QSet<QString> toSet(const QStringList& list) {
    return {list.begin(), list.end()};
}

// The MimeType= list of the desktop entry.
QStringList desktopMimeTypes() {
    QFile desktop(QStringLiteral(TESSIVO_DESKTOP_FILE));
    // An EXPECT, because ASSERT macros return void and cannot stand in a function with a result.
    // If opening fails, atEnd() is true at once and the list stays empty.
    EXPECT_TRUE(desktop.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString key = QStringLiteral("MimeType=");
    while (!desktop.atEnd()) {
        const QString line = QString::fromUtf8(desktop.readLine()).trimmed();
        // The first matching line wins. Skipping empty parts drops the piece after a closing
        // semicolon: "a;b;" gives two entries.
        if (line.startsWith(key))
            return line.mid(key.size()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return {};
}

} // namespace

TEST(ImageTypes, ThePhotoTypesAreReadByNameInAnyCase) {
    const struct {
        const char* name;
        QByteArray content; // empty: a folder of that name
        bool accepted;
    } cases[] = {
        {"beach.jpg", "jpeg bytes", true},
        {"Beach.JPG", "jpeg bytes", true},
        {"portrait.jpeg", "jpeg bytes", true},
        {"shot.png", "png bytes", true},
        {"B.TIF", "tiff bytes", true},
        {"scan.tiff", "tiff bytes", true},
        {"old.bmp", "bmp bytes", true},
        {"phone.webp", "webp bytes", true},
        {"Phone.WEBP", "webp bytes", true},
        // A text file named like a photo is the decoder's to refuse, not this check's.
        {"notes-really.jpg", "just some words", true},
        {"notes.txt", "just some words", false},
        {"photo.png.zip", "zip bytes", false},
        {"logo.svg", "<svg/>", false},
        {"anim.gif", "gif bytes", false},
        {"README", "words", false},
        {"Holiday.jpg", "", false},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        if (c.content.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(path));
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        // The file object has gone out of scope by now, so its content is flushed and closed
        // before the check.
        EXPECT_EQ(isReadableImageFile(QFileInfo(path)), c.accepted);
    }
}

// The desktop offers Tessivo exactly the files it then opens.
TEST(ImageTypes, TheDesktopFileListsTheReadableTypes) {
    const QMimeDatabase types;
    QStringList readable;
    // MatchExtension goes by the name alone, so no photo file has to exist.
    for (const QString& extension : readableImageExtensions())
        readable << types
                        .mimeTypeForFile(QStringLiteral("photo.") + extension,
                                         QMimeDatabase::MatchExtension)
                        .name();
    EXPECT_EQ(toSet(desktopMimeTypes()), toSet(readable));
}

} // namespace tessivo
