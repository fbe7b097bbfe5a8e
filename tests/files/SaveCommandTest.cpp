/*
 * Saves a half see-through cut-out through the app and checks what reaches the disk, what the save
 * panel was offered and what happens to the command that led to the save. A test sets the panel's
 * answer, triggers a command and waits for the save to end, because the file is written in the
 * background. It then reads the file back and looks at the requests, alerts and announcements the
 * fixture collected. One group of tests makes the save fail or cancels its panel, to see whether
 * Home or an open still goes ahead.
 */
#include "AppControllerFixture.h"

#include "BusyIndicator.h"
#include "Canvas.h"
#include "Document.h"
#include "EditorWindow.h"
#include "MainMenu.h"
#include "MontageSection.h"
#include "ToolPanel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <optional>

#include <csignal>

#include <sys/resource.h>

namespace tessivo {

namespace {

// A file system that takes no more than a few bytes per file, as a full
// disk does; it holds for root too and for every thread of the process.
class FileSizeLimit {
public:
    FileSizeLimit() {
        getrlimit(RLIMIT_FSIZE, &_saved);
        // The signal is ignored before the limit drops. By default SIGXFSZ ends the process, while
        // ignored it lets the write that is too long fail with an error the app can report.
        _oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = _saved;
        // Only the soft limit is lowered, so the destructor can raise it again without special
        // rights. 16 bytes are fewer than a PNG needs for its signature and header, so no cut-out
        // can be written whole.
        tiny.rlim_cur = 16;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    }
    ~FileSizeLimit() {
        // Undone in reverse order: with the old handler back while the limit still held, a write
        // on another thread could end the process.
        setrlimit(RLIMIT_FSIZE, &_saved);
        signal(SIGXFSZ, _oldHandler);
    }

private:
    rlimit _saved{};
    sighandler_t _oldHandler = nullptr;
};

// Every test starts with a 60 x 40 photo named beach.jpg open, a cut-out in place of its picture
// and a change not yet saved.
class SaveCommandTest : public AppControllerTest {
protected:
    SaveCommandTest() {
        openFromOutside(writePhoto(QStringLiteral("beach.jpg"), {60, 40}));
        // A cut-out: the left half is see-through.
        QImage cutout(60, 40, QImage::Format_RGBA8888_Premultiplied);
        cutout.fill(QColor(200, 30, 30));
        // Columns 0 to 29 become see-through and 30 to 59 stay red, so a pixel at x = 5 must read
        // back with alpha 0 and one at x = 50 as opaque red.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 30; ++x)
                cutout.setPixelColor(x, y, Qt::transparent);
        document.setCurrentImage(cutout);
        makeUnsavedChange();
    }
};

} // namespace

TEST_F(SaveCommandTest, ProposesThePhotoNameAndWritesAPngWithAlpha) {
    saveAnswer = QUrl::fromLocalFile(path(QStringLiteral("out/beach_Tessivo.png")));
    // The target folder has to exist beforehand: a save into a missing one fails, as a later test
    // shows.
    QDir().mkpath(path(QStringLiteral("out")));

    emit menu->editorWindow()->saveRequested();
    // Written in the background: until the file is complete the photo is not saved.
    EXPECT_TRUE(menu->isSaving());
    EXPECT_TRUE(document.shouldSave());
    EXPECT_TRUE(menu->editorWindow()->busyIndicator()->isVisible());
    ASSERT_TRUE(waitForSaveToEnd());
    EXPECT_FALSE(menu->editorWindow()->busyIndicator()->isVisible());

    ASSERT_EQ(saveRequests.size(), 1);
    EXPECT_EQ(saveRequests[0].proposedName, QStringLiteral("beach_Tessivo"));
    EXPECT_EQ(saveRequests[0].extensions, QStringList({"png", "PNG"}));
    // The format is asked for before read(), because a reader that has already read its only image
    // reports an empty format.
    QImageReader reader(saveAnswer.toLocalFile());
    EXPECT_EQ(reader.format(), "png");
    const QImage written = reader.read();
    ASSERT_EQ(written.size(), QSize(60, 40));
    EXPECT_TRUE(written.hasAlphaChannel());
    EXPECT_EQ(written.pixelColor(5, 20).alpha(), 0);
    EXPECT_EQ(written.pixelColor(50, 20), QColor(200, 30, 30));
    QFile file(saveAnswer.toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("pHYs")) << "no resolution metadata";
    // Both announcements come once and in this order; a save that ended twice would make the list
    // longer.
    EXPECT_EQ(savesAnnounced, QStringList({"imageSaved", "saveFinished"}));
    EXPECT_FALSE(document.shouldSave());
    EXPECT_TRUE(alerts.isEmpty());
}

// The first Save proposes Pictures, never the photo's folder (a sample's is
// the read-only installation); later ones the folder last saved to.
TEST_F(SaveCommandTest, ProposesTheFolderLastSavedTo) {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    ASSERT_TRUE(QDir().mkpath(pictures));
    QDir().mkpath(path(QStringLiteral("out")));
    saveAnswer = QUrl::fromLocalFile(path(QStringLiteral("out/beach_Tessivo.png")));

    menu->mainMenu().saveAction()->trigger();
    ASSERT_TRUE(waitForSaveToEnd());
    // The first save left nothing unsaved, so the second gets a change of its own.
    makeUnsavedChange();
    menu->mainMenu().saveAction()->trigger();
    ASSERT_TRUE(waitForSaveToEnd());

    ASSERT_EQ(saveRequests.size(), 2);
    EXPECT_EQ(saveRequests[0].directory, pictures);
    EXPECT_EQ(saveRequests[1].directory, path(QStringLiteral("out")));
    // The folder is also kept in the settings, not just in the running window.
    EXPECT_EQ(settings.value(QStringLiteral("last_save_folder")).toString(),
              path(QStringLiteral("out")));
}

TEST_F(SaveCommandTest, AStrokeMadeWhileTheFileIsWrittenStaysUnsaved) {
    saveAnswer = QUrl::fromLocalFile(path(QStringLiteral("beach_Tessivo.png")));
    menu->mainMenu().saveAction()->trigger();
    // The stroke below proves something only if it lands while the file is still being written.
    // The file then holds the picture from before it, so the end of the save must not mark the
    // newer work as saved.
    ASSERT_TRUE(menu->isSaving());
    makeUnsavedChange();
    ASSERT_TRUE(waitForSaveToEnd());
    EXPECT_TRUE(QFileInfo::exists(saveAnswer.toLocalFile()));
    EXPECT_TRUE(document.shouldSave());
}

// Home with Save chosen: the hub shows only after a save that did not fail.
TEST_F(SaveCommandTest, AFailedSaveWarnsKeepsTheWorkAndTheOldFile) {
    const struct {
        const char* name;
        const char* target;
        bool fullDisk;
    } cases[] = {
        {"folder that does not exist", "missing/beach_Tessivo.png", false},
        {"disk that takes no more data", "full/beach_Tessivo.png", true},
    };
    // These 11 bytes fit under the 16 byte limit. They must still be there after the failed save,
    // which shows that the new file never replaced the old one halfway.
    const QByteArray oldContent("old cut-out");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rounds use the same list, and the count of two below holds for one round only.
        alerts.clear();
        saveAnswer = QUrl::fromLocalFile(path(QLatin1String(c.target)));
        if (c.fullDisk) {
            QDir().mkpath(path(QStringLiteral("full")));
            QFile old(saveAnswer.toLocalFile());
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(oldContent);
            old.close();
        }
        {
            // The limit covers just the save: it starts after the old file is in place and ends
            // with this block, before the checks. It holds for the whole process, so left on it
            // would also make the last save of the test fail.
            std::optional<FileSizeLimit> limit;
            if (c.fullDisk)
                limit.emplace();
            menu->mainMenu().homeAction()->trigger();
            ASSERT_TRUE(waitForSaveToEnd());
        }
        ASSERT_EQ(alerts.size(), 2); // the save question, then the warning
        EXPECT_EQ(alerts[1].informativeKey, QStringLiteral("CannotSaveCutOut"));
        // A failed save must leave the work marked as unsaved, or the user could lose it without
        // being asked again.
        EXPECT_TRUE(document.shouldSave());
        EXPECT_TRUE(editingWindowShown());
        QFile old(saveAnswer.toLocalFile());
        if (c.fullDisk) {
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), oldContent);
            // Hidden files are listed too, since a temporary file with a leading dot would
            // otherwise go unnoticed.
            EXPECT_EQ(QDir(path(QStringLiteral("full"))).entryList(QDir::Files | QDir::Hidden),
                      QStringList({QStringLiteral("beach_Tessivo.png")}))
                << "no temporary file left";
        } else {
            EXPECT_FALSE(old.exists());
        }
    }
    // The failed saves dropped Home: a later save that works does not go there.
    saveAnswer = QUrl::fromLocalFile(path(QStringLiteral("beach_Tessivo.png")));
    // Called directly rather than through Home. If the Home from a failed round were still
    // remembered, this save would carry it out and the editing window would be gone.
    menu->saveImage();
    ASSERT_TRUE(waitForSaveToEnd());
    EXPECT_TRUE(QFileInfo::exists(saveAnswer.toLocalFile()));
    EXPECT_TRUE(editingWindowShown());
}

// A failed save drops the open it was for: a later Open asks for a photo
// instead of opening the one dropped before.
TEST_F(SaveCommandTest, AnOpenDroppedByAFailedSaveStaysDropped) {
    const QUrl dropped =
        QUrl::fromLocalFile(writePhoto(QStringLiteral("other/pier.png"), {30, 70}));
    saveAnswer = QUrl::fromLocalFile(path(QStringLiteral("missing/beach_Tessivo.png")));
    // With unsaved work a dropped photo first leads to a save, and this one fails because its
    // folder is missing.
    emit menu->editorWindow()->photoDropped(dropped);
    ASSERT_TRUE(waitForSaveToEnd());
    ASSERT_TRUE(document.shouldSave());

    saveAnswer = QUrl::fromLocalFile(path(QStringLiteral("beach_Tessivo.png")));
    // The work is still unsaved, so Open saves first as well, this time with success, and then
    // goes on to its own panel.
    menu->mainMenu().openAction()->trigger();
    ASSERT_TRUE(waitForSaveToEnd());
    // The count runs over the whole test: the drop must not have shown a panel, and the later Open
    // must show exactly one.
    EXPECT_EQ(openPanels, 1);
}

// No answer is set for the save panel, which counts as cancelling it. Each command must then go on
// without a file, and the outside open is waited for because the photo arrives later.
TEST_F(SaveCommandTest, ACancelledSavePanelStillCarriesTheCommandOn) {
    const QString other = writePhoto(QStringLiteral("other/pier.png"), {30, 70});
    const struct {
        const char* name;
        std::function<void()> command;
        std::function<bool()> carriedOn;
    } cases[] = {
        {"Home", [&] { menu->mainMenu().homeAction()->trigger(); },
         [&] { return menu->homeWindow() != nullptr && !document.shouldSave(); }},
        {"Open", [&] { menu->mainMenu().openAction()->trigger(); },
         [&] { return openPanels == 1; }},
        {"outside open",
         [&] { emit menu->editorWindow()->photoDropped(QUrl::fromLocalFile(other)); },
         [&] {
             return waitForOpen(QUrl::fromLocalFile(other)) &&
                    menu->currentURL().toLocalFile() == other &&
                    document.originalImage().size() == QSize(30, 70);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Home closes the editing window, so the next round opens the photo again before it makes
        // its change.
        if (!editingWindowShown())
            openFromOutside(path(QStringLiteral("beach.jpg")));
        makeUnsavedChange();
        saveRequests.clear();
        c.command();
        EXPECT_EQ(saveRequests.size(), 1);
        EXPECT_TRUE(c.carriedOn());
    }
}

// In the photomontage the section's own save button writes the montage: the
// backdrop's size, the cut-out over it.
TEST_F(SaveCommandTest, MontageSaveWritesTheBackdropWithTheCutoutOverIt) {
    saveAnswer = QUrl::fromLocalFile(path(QStringLiteral("montage.png")));
    ToolPanel& panel = *menu->editorWindow()->toolPanel();
    const auto headers = panel.findChildren<QToolButton*>(QStringLiteral("sectionHeader"));
    ASSERT_EQ(headers.size(), 3);
    // The section's value serves as index into the headers found, which is why their number is
    // checked first.
    QTest::mouseClick(headers[int(ToolPanel::Section::Montage)], Qt::LeftButton);
    ASSERT_EQ(menu->editorWindow()->canvas()->mode(), Canvas::MontageMode);

    QPushButton* save = panel.montageSection()->saveButton();
    // A click sent before the window is on screen could miss the button.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(save->window()));
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(waitForSaveToEnd());

    ASSERT_EQ(saveRequests.size(), 1);
    EXPECT_EQ(saveRequests[0].proposedName, QStringLiteral("beach_Tessivo"));
    const QImage backdrop = QImage(QStringLiteral(":/backdrops/BackDrop1.jpg"));
    const QImage written(saveAnswer.toLocalFile());
    ASSERT_EQ(written.size(), backdrop.size());
    // The 60 x 40 cut-out sits in the middle at its own size, never blown up:
    // its red right half, its see-through left half showing the backdrop.
    const QPoint center(written.width() / 2, written.height() / 2);
    // The cut-out reaches 30 pixels to each side of the centre and 20 up and down. Offset (27, 15)
    // is its pixel (57, 35), in the red half; mirrored it is (3, 5), in the see-through half,
    // where the backdrop must come through unchanged.
    for (const QPoint offset : {QPoint(5, 0), QPoint(20, -12), QPoint(27, 15)}) {
        EXPECT_EQ(written.pixelColor(center + offset), QColor(200, 30, 30));
        EXPECT_EQ(written.pixelColor(center - offset), backdrop.pixelColor(center - offset));
    }
    // The nearest of these points lies 10 pixels beyond the right edge, so a cut-out blown up to
    // fill the backdrop would colour it red.
    for (const QPoint outside : {QPoint(40, 0), QPoint(200, -100), QPoint(-300, 100)})
        EXPECT_EQ(written.pixelColor(center + outside), backdrop.pixelColor(center + outside));
}

} // namespace tessivo
