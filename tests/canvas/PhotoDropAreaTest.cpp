/*
 * Sends hand-made drag events to a drop area and checks which dragged items it takes. Each case
 * puts one path in a temporary folder through a drag-enter and, when that is accepted, a drop,
 * while a signal spy records what the view reports. A plain test then passes URL lists straight to
 * the static filter to pin down mixed, empty and web input.
 */
#include "CanvasDocumentFixture.h"

#include "PhotoDropArea.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>

#include <ostream>

namespace tessivo {

namespace {

struct DropCase {
    const char* name;
    bool folder;
    bool accepted;
};

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class PhotoDropAreaTest : public ::testing::TestWithParam<DropCase> {
protected:
    QUrl itemUrl() const {
        const QString path = folder.filePath(QString::fromUtf8(GetParam().name));
        // Folder cases are made on disk, but a photo case is a bare path with no file behind it,
        // so it has to be accepted without the file being there.
        if (GetParam().folder)
            QDir().mkpath(path);
        return QUrl::fromLocalFile(path);
    }

    QTemporaryDir folder;
    PhotoDropArea view;
    // The spy takes the address of view, so it has to be declared after it.
    QSignalSpy opened{&view, &PhotoDropArea::photoDropped};
};

TEST_P(PhotoDropAreaTest, DropOpensPhotosAndFoldersOnly) {
    const QUrl url = itemUrl();
    QMimeData items;
    items.setUrls({url});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &items, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    ASSERT_EQ(enter.isAccepted(), GetParam().accepted);
    // A refused drag ends the case here, since a drop follows an accepted enter.
    if (!GetParam().accepted)
        return;

    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &items, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.last().at(0).toUrl(), url);
}

INSTANTIATE_TEST_SUITE_P(
    Items, PhotoDropAreaTest,
    ::testing::Values(DropCase{"Beach.JPG", false, true}, DropCase{"scan.tiff", false, true},
                      DropCase{"Phone.WEBP", false, true}, DropCase{"notes.txt", false, false},
                      DropCase{"photo.png.zip", false, false}, DropCase{"Holiday", true, true}));

TEST(PhotoDropAreaUrls, FirstDraggedItemDecides) {
    const QUrl photo = QUrl::fromLocalFile(QStringLiteral("/tmp/a.png"));
    const QUrl text = QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt"));
    EXPECT_EQ(PhotoDropArea::acceptedUrl({photo, text}), photo);
    // A photo in second place does not rescue a list that starts with a text file.
    EXPECT_TRUE(PhotoDropArea::acceptedUrl({text, photo}).isEmpty());
    EXPECT_TRUE(PhotoDropArea::acceptedUrl({}).isEmpty());
    EXPECT_TRUE(
        PhotoDropArea::acceptedUrl({QUrl(QStringLiteral("https://example.com/a.png"))}).isEmpty());
}

} // namespace

} // namespace tessivo
