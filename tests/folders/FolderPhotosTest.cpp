/*
 * Runs FolderPhotos against real temporary folders and checks that its list follows what happens
 * on disk. Typically a test fills a folder, has a first scan taken in, then makes a change and
 * waits for a signal or for the list to match. The waits run the event loop, so a check made right
 * after a change on disk may still see the old list. A spy records only what is emitted after it
 * is made, so it is set up before the wait it serves.
 */
#include "FolderPhotos.h"
#include "FolderPhoto.h"
#include "FolderWatcher.h"
#include "LatestJob.h"
#include "TestImages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace tessivo {

namespace {

constexpr int kWatchTimeoutMs = 10000;

class FolderPhotosTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }
    // Missing parent folders are made on the way, so a name like inside/b.png works. With no
    // format given, QImage picks one from the file's suffix.
    QString writePhoto(const QString& name, const QSize& size = {40, 30},
                       const char* format = nullptr) {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(file, format));
        return file;
    }
    // A collection on the folder with its first scan taken in.
    std::unique_ptr<FolderPhotos> scannedCollection(const QString& root) {
        auto collection = std::make_unique<FolderPhotos>(QUrl::fromLocalFile(root));
        // The spy is in place before the scan starts, so that even a quick finish is counted.
        QSignalSpy scanned(collection.get(), &FolderPhotos::fileTreeScanDidFinish);
        collection->startOrRestartFileTreeScan();
        EXPECT_TRUE(scanned.wait(kWatchTimeoutMs));
        return collection;
    }
    // Keeps the collection's own order, so comparing the result checks the sorting as well as the
    // contents.
    static QStringList names(const FolderPhotos& collection) {
        QStringList result;
        for (const FolderPhoto* file : collection.imageFiles())
            result << file->filename();
        return result;
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(FolderPhotosTest, HoldsTheTopLevelImagesHiddenOnesIncluded) {
    writePhoto(QStringLiteral("a.png"));
    writePhoto(QStringLiteral("inside/b.png"));
    writePhoto(QStringLiteral(".hidden.jpg"), {40, 30}, "jpg");
    QFile notes(path(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    // A FIFO named like a photo must neither be listed nor hold up the scan.
    ASSERT_EQ(mkfifo(QFile::encodeName(path(QStringLiteral("pipe.jpg"))).constData(), 0600), 0);

    const auto collection = scannedCollection(folder.path());

    // The photo in the subfolder, the text file and the FIFO are left out, and the dot file sorts
    // first.
    EXPECT_EQ(names(*collection), QStringList({".hidden.jpg", "a.png"}));
    EXPECT_EQ(collection->folderState(), FolderPhotos::FolderState::Listed);
}

TEST_F(FolderPhotosTest, FollowsFilesCopiedInAndDeletedWithoutBeingAsked) {
    writePhoto(QStringLiteral("a.png"));
    const QString b = writePhoto(QStringLiteral("b.png"));
    writePhoto(QStringLiteral("c.png"));
    const auto collection = scannedCollection(folder.path());
    QSignalSpy inserted(collection.get(), &FolderPhotos::imageFilesInserted);
    QSignalSpy removed(collection.get(), &FolderPhotos::imageFileRemoved);

    // Each goes where its name sorts, among the files already there.
    writePhoto(QStringLiteral("0-new.png"));
    ASSERT_TRUE(inserted.wait(kWatchTimeoutMs));
    // 0-new.png sorts ahead of a.png, so it lands at index 0 and both arguments are 0.
    EXPECT_EQ(inserted.takeFirst(), QVariantList({0, 0}));
    EXPECT_EQ(names(*collection), QStringList({"0-new.png", "a.png", "b.png", "c.png"}));
    writePhoto(QStringLiteral("bb.png"));
    writePhoto(QStringLiteral("bc.png"));
    writePhoto(QStringLiteral("d.png"));
    // Three more files may come in one scan or in several, so this waits for the total of 4 + 3 =
    // 7 instead of counting signals.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return collection->imageFiles().size() == 7; }, kWatchTimeoutMs));
    EXPECT_EQ(names(*collection),
              QStringList({"0-new.png", "a.png", "b.png", "bb.png", "bc.png", "c.png", "d.png"}));
    // Forgets the insertions so far, so that the last check of the test sees only what the removal
    // brings.
    inserted.clear();

    ASSERT_TRUE(QFile::remove(b));
    ASSERT_TRUE(removed.wait(kWatchTimeoutMs));
    // Before the removal the order starts 0-new.png, a.png, b.png, which puts b.png at index 2.
    EXPECT_EQ(removed.takeFirst(), QVariantList({2}));
    EXPECT_EQ(names(*collection),
              QStringList({"0-new.png", "a.png", "bb.png", "bc.png", "c.png", "d.png"}));
    EXPECT_TRUE(inserted.isEmpty());
}

TEST_F(FolderPhotosTest, AFolderDeletedAndMadeAgainIsWatchedAgain) {
    QTemporaryDir parent;
    const QString root = parent.filePath(QStringLiteral("trip"));
    QDir().mkpath(root);
    QImage(8, 8, QImage::Format_RGB32).save(root + QStringLiteral("/a.png"));
    const auto collection = scannedCollection(root);
    ASSERT_TRUE(QDir(root).removeRecursively());
    // a.png has to be gone from the list first, or it would satisfy the wait for one file at the
    // end.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return collection->imageFiles().isEmpty(); }, kWatchTimeoutMs));

    QDir().mkpath(root);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return collection->folderState() == FolderPhotos::FolderState::Listed; },
        kWatchTimeoutMs));
    QImage(8, 8, QImage::Format_RGB32).save(root + QStringLiteral("/b.png"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return collection->imageFiles().size() == 1; }, kWatchTimeoutMs));
    EXPECT_EQ(names(*collection), QStringList({"b.png"}));
}

// A folder that keeps changing while it is scanned gets one scan at a time,
// and one more after it for all the changes meanwhile.
TEST_F(FolderPhotosTest, ScansOneAtATimeAndOnceMoreForTheChangesMeanwhile) {
    // Many files, so that a scan takes a while.
    for (int i = 0; i < 3000; ++i) {
        QFile file(path(QStringLiteral("p%1.png").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    FolderPhotos collection(QUrl::fromLocalFile(folder.path()));
    QSignalSpy scanned(&collection, &FolderPhotos::fileTreeScanDidFinish);
    // Work already on the shared pool is counted first, so that the limit below allows for just
    // one scan on top of it.
    const int idle = backgroundPool().activeThreadCount();
    // The first call starts a scan and the other seven fold into a single follow-up, which makes
    // two finishes for eight requests.
    for (int i = 0; i < 8; ++i)
        collection.startOrRestartFileTreeScan();
    EXPECT_LE(backgroundPool().activeThreadCount(), idle + 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scanned.size() >= 2; }, kWatchTimeoutMs));
    // Waiting for the pool does not run the event loop, so a finish still queued is handed out by
    // processEvents() and would show up in the count.
    backgroundPool().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(scanned.size(), 2);
    EXPECT_EQ(collection.imageFiles().size(), 3000);
}

TEST_F(FolderPhotosTest, AFolderThatVanishesEmptiesTheList) {
    QTemporaryDir parent;
    const QString root = parent.filePath(QStringLiteral("trip"));
    QDir().mkpath(root);
    QImage(8, 8, QImage::Format_RGB32).save(root + QStringLiteral("/a.png"));
    const auto collection = scannedCollection(root);
    ASSERT_EQ(collection->imageFiles().size(), 1);
    QSignalSpy removed(collection.get(), &FolderPhotos::imageFileRemoved);

    ASSERT_TRUE(QDir(root).removeRecursively());

    ASSERT_TRUE(removed.wait(kWatchTimeoutMs));
    EXPECT_TRUE(collection->imageFiles().isEmpty());
    // Missing tells a folder that is gone from one that is merely empty, for which the list would
    // look the same.
    EXPECT_EQ(collection->folderState(), FolderPhotos::FolderState::Missing);
}

TEST_F(FolderPhotosTest, AfterChangingFolderTheOldOneIsNoLongerWatched) {
    QTemporaryDir other;
    writePhoto(QStringLiteral("a.png"));
    const auto collection = scannedCollection(folder.path());
    collection->removeAllImageFiles();
    collection->changeRootURL(QUrl::fromLocalFile(other.path()));
    // The test asks for no scan after the change, so a finish seen from here on is set off by a
    // write into a watched folder.
    QSignalSpy scanned(collection.get(), &FolderPhotos::fileTreeScanDidFinish);

    writePhoto(QStringLiteral("old-folder.png"));
    // Waits out the burst that a forgotten watcher would answer.
    EXPECT_FALSE(scanned.wait(3 * FolderWatcher::kEventLatencyMilliseconds));

    QImage(8, 8, QImage::Format_RGB32).save(other.filePath(QStringLiteral("new-folder.png")));
    ASSERT_TRUE(scanned.wait(kWatchTimeoutMs));
    EXPECT_EQ(names(*collection), QStringList({"new-folder.png"}));
}

TEST_F(FolderPhotosTest, AFileRemovedWhileItsPreviewLoadsIsNotAnnounced) {
    writePhoto(QStringLiteral("gone.png"), {1200, 900});
    writePhoto(QStringLiteral("kept.png"));
    const auto collection = scannedCollection(folder.path());
    QSignalSpy loaded(collection.get(), &FolderPhotos::imageFilePreviewDidLoad);
    FolderPhoto* gone = collection->imageFiles().at(0);
    FolderPhoto* kept = collection->imageFiles().at(1);

    gone->requestPreviewImage();
    collection->removeImageFile(gone);
    kept->requestPreviewImage();

    // Both loads must have ended before the signals are counted; otherwise a late one for gone.png
    // could be missed.
    ASSERT_TRUE(TestImages::waitFor([] { return FolderPhoto::pendingPreviewLoads() == 0; },
                                    kWatchTimeoutMs));
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded.at(0).at(0).value<FolderPhoto*>(), kept);
    EXPECT_LE(std::max(kept->previewImage().width(), kept->previewImage().height()),
              FolderPhoto::kPreviewMaxPixelSize);
}

} // namespace tessivo
