/*
 * Drives the export command from its shortcut through the dialog to the written file, with
 * simulated clicks and keys. The fixture opens a photo and puts a cut-out with known pixels in the
 * document; exportWith then opens the dialog, runs a test's steps in it and waits for the export
 * to end. Tests read back the file, the recorded save requests and alerts, or the dialog itself.
 * Choices persist between runs in the fixture's settings, which one test relies on and another
 * clears.
 */
#include "AppControllerFixture.h"

#include "Canvas.h"
#include "DialogDriver.h"
#include "EditorWindow.h"
#include "ExportDialog.h"
#include "MainMenu.h"
#include "ToolPanel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace tessivo {

namespace {

using Format = ExportSettings::Format;
using Background = ExportChoices::Background;

constexpr QSize kPhotoSize(120, 80);
// The visible subject of the cut-out: an opaque red block.
const QRect kSubject(30, 20, 60, 40);
const QColor kRed(200, 30, 30);

void clickOn(QWidget* widget) {
    // A hidden widget could not be clicked by a user, so that fails the test. A disabled one
    // passes, and the click then has no effect.
    ASSERT_TRUE(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Types into a field as a user does: click, select what is there, type, Tab.
void typeInto(QAbstractSpinBox* field, const QString& text) {
    clickOn(field);
    // The focus may sit on the spin box or on the line edit inside it, so the keys go to whichever
    // holds it.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused == field || field->isAncestorOf(focused));
    QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused, text);
    // Leaving the field commits the typed number and moves the focus on, which the percent case
    // below relies on.
    QTest::keyClick(focused, Qt::Key_Tab);
}

class ExportCommandTest : public AppControllerTest {
protected:
    ExportCommandTest() {
        openFromOutside(writePhoto(QStringLiteral("beach.jpg"), kPhotoSize));
        // Every test here starts with a 120 x 80 cut-out, clear but for columns 30 to 89 and rows
        // 20 to 59, which are opaque red.
        QImage cutout(kPhotoSize, QImage::Format_RGBA8888_Premultiplied);
        cutout.fill(Qt::transparent);
        for (int y = kSubject.top(); y <= kSubject.bottom(); ++y)
            for (int x = kSubject.left(); x <= kSubject.right(); ++x)
                cutout.setPixelColor(x, y, kRed);
        document.setCurrentImage(cutout);
        QObject::connect(menu.get(), &AppController::exportFinished, [this] { ++exportsEnded; });
    }

    // Runs File > Export through its shortcut with `act` done in the dialog.
    void exportWith(const std::function<void(ExportDialog&)>& act) {
        // Counted before the shortcut, so an export that ends while the dialog closes is still
        // seen as new.
        const int ended = exportsEnded;
        DialogDriver driver(
            [](QDialog* d) { return qobject_cast<ExportDialog*>(d) != nullptr; },
            [&](QDialog* d) {
                // Keys go to the dialog once it is the active window.
                ASSERT_TRUE(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }));
                act(*qobject_cast<ExportDialog*>(d));
            });
        // The window a dialog closed over is active again once the events say so.
        ASSERT_TRUE(QTest::qWaitForWindowActive(menu->editorWindow()));
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : menu->editorWindow(), Qt::Key_E,
                        Qt::ControlModifier | Qt::ShiftModifier);
        // Cancelling must end an export as well, since several tests leave the dialog that way and
        // would time out here otherwise.
        ASSERT_TRUE(QTest::qWaitFor([&] { return exportsEnded > ended; }, 20000));
        ASSERT_TRUE(driver.actClosedTheDialog());
    }

    int exportsEnded = 0;
};

} // namespace

TEST_F(ExportCommandTest, TheChoicesMadeReachTheWrittenFile) {
    const struct {
        const char* name;
        std::function<void(ExportDialog&)> choose;
        QByteArray format;
        QSize size;
        QPoint outside; // a pixel beside the subject
        QColor outsideColour;
        QPoint inside;
    } cases[] = {
        {"PNG as it is",
         [](ExportDialog&) {},
         "png",
         kPhotoSize,
         {5, 5},
         Qt::transparent,
         kSubject.center()},
        {"trimmed with a margin in pixels",
         [](ExportDialog& d) {
             // 10 pixels on each side of the 60 x 40 subject give 80 x 60, so (40, 30) lies in the
             // subject and (3, 3) in the margin.
             clickOn(d.trimBox());
             typeInto(d.marginBox(), QStringLiteral("10"));
         },
         "png",
         kSubject.size() + QSize(20, 20),
         {3, 3},
         Qt::transparent,
         {40, 30}},
        {"trimmed with a margin in percent",
         [](ExportDialog& d) {
             // The margin is taken from the subject's longer side: 10 percent of 60 is 6 on each
             // side, hence 72 x 52.
             clickOn(d.trimBox());
             typeInto(d.marginBox(), QStringLiteral("10"));
             // Tab led on to the unit.
             ASSERT_EQ(QApplication::focusWidget(), d.marginUnitBox());
             QTest::keyClick(d.marginUnitBox(), Qt::Key_Down);
         },
         "png",
         kSubject.size() + QSize(12, 12),
         {2, 2},
         Qt::transparent,
         {36, 26}},
        {"over white",
         [](ExportDialog& d) { clickOn(d.backgroundButton(Background::Colour)); },
         "png",
         kPhotoSize,
         {5, 5},
         Qt::white,
         kSubject.center()},
        {"WebP lossless keeps its alpha",
         [](ExportDialog& d) { clickOn(d.formatButton(Format::WebP)); },
         "webp",
         kPhotoSize,
         {5, 5},
         Qt::transparent,
         kSubject.center()},
        {"JPEG over white, longer side 60",
         [](ExportDialog& d) {
             // The background comes first because the JPEG button is disabled while the picture is
             // transparent.
             clickOn(d.backgroundButton(Background::Colour));
             clickOn(d.formatButton(Format::Jpeg));
             clickOn(d.longerSideButton());
             typeInto(d.longerSideBox(), QStringLiteral("60"));
         },
         "jpeg",
         QSize(60, 40),
         {2, 2},
         Qt::white,
         {30, 20}},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name has no suffix, so the format written has to come from the choices and not from
        // the file name.
        const QString file = path(QStringLiteral("out/export%1").arg(index++));
        QDir().mkpath(path(QStringLiteral("out")));
        saveAnswer = QUrl::fromLocalFile(file);
        // Choices kept from the case before would otherwise be the starting point, and clickOn
        // would untick what it means to tick.
        settings.remove(QStringLiteral("export_choices"));
        exportWith([&](ExportDialog& d) {
            c.choose(d);
            clickOn(d.exportButton());
        });
        ASSERT_TRUE(alerts.isEmpty());
        ASSERT_FALSE(saveRequests.isEmpty());
        EXPECT_EQ(saveRequests.last().proposedName, QStringLiteral("beach_Tessivo"));
        // The save panel proposes the suffix jpg, while Qt's reader names the format jpeg.
        EXPECT_EQ(saveRequests.last().extensions.first().toLatin1(),
                  c.format == "jpeg" ? QByteArray("jpg") : c.format);
        QImageReader reader(file);
        EXPECT_EQ(reader.format(), c.format);
        const QImage written = reader.read();
        ASSERT_EQ(written.size(), c.size);
        const QColor outside = written.pixelColor(c.outside);
        const QColor inside = written.pixelColor(c.inside);
        // JPEG compression shifts colours a little; PNG and lossless WebP must give the pixels
        // back exactly.
        const int tolerance = c.format == "jpeg" ? 12 : 0;
        EXPECT_NEAR(outside.alpha(), c.outsideColour.alpha(), tolerance);
        // A fully transparent pixel has no meaningful colour, so its red is compared just for
        // opaque backgrounds.
        if (c.outsideColour.alpha() == 255) {
            EXPECT_NEAR(outside.red(), c.outsideColour.red(), tolerance);
        }
        EXPECT_NEAR(inside.red(), kRed.red(), tolerance);
        EXPECT_NEAR(inside.green(), kRed.green(), tolerance);
        EXPECT_EQ(inside.alpha(), 255);
    }
}

// The shadow is drawn from the subject's alpha, below and to the right.
TEST_F(ExportCommandTest, AShadowDarkensBesideTheSubject) {
    saveAnswer = QUrl::fromLocalFile(path(QStringLiteral("shadow.png")));
    exportWith([](ExportDialog& d) {
        clickOn(d.shadowBox());
        clickOn(d.exportButton());
    });
    const QImage written(saveAnswer.toLocalFile());
    ASSERT_EQ(written.size(), kPhotoSize);
    // The subject ends at column 89 and row 59, so this is (90, 61), just past its lower right
    // corner. At (27, 17), above and to the left, the picture stays clear.
    EXPECT_GT(written.pixelColor(kSubject.right() + 1, kSubject.bottom() + 2).alpha(), 0);
    EXPECT_EQ(written.pixelColor(kSubject.left() - 3, kSubject.top() - 3).alpha(), 0);
}

TEST_F(ExportCommandTest, JpegNeedsABackground) {
    exportWith([](ExportDialog& d) {
        QRadioButton* jpeg = d.formatButton(Format::Jpeg);
        QRadioButton* transparent = d.backgroundButton(Background::Transparent);
        EXPECT_TRUE(transparent->isChecked());
        EXPECT_FALSE(jpeg->isEnabled());
        EXPECT_TRUE(d.jpegNote()->isVisible());
        clickOn(jpeg);
        EXPECT_FALSE(jpeg->isChecked());

        clickOn(d.backgroundButton(Background::Colour));
        EXPECT_TRUE(jpeg->isEnabled());
        EXPECT_FALSE(d.jpegNote()->isVisible());
        clickOn(jpeg);
        EXPECT_TRUE(jpeg->isChecked());
        // The bar runs both ways: with JPEG chosen the transparent background is disabled, and the
        // note is back.
        EXPECT_FALSE(transparent->isEnabled());
        EXPECT_TRUE(d.jpegNote()->isVisible());
        clickOn(d.cancelButton());
    });
    EXPECT_TRUE(saveRequests.isEmpty());
}

// The preview follows the choices, and the size it states is the file's.
TEST_F(ExportCommandTest, ThePreviewFollowsTheChoices) {
    exportWith([](ExportDialog& d) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.isPreviewCurrent(); }, 10000));
        EXPECT_EQ(d.pictureSize(), kPhotoSize);
        EXPECT_EQ(d.preview().pixelColor(2, 2).alpha(), 0);
        clickOn(d.trimBox());
        clickOn(d.backgroundButton(Background::Colour));
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.isPreviewCurrent(); }, 10000));
        EXPECT_EQ(d.pictureSize(), kSubject.size());
        // Trimming without a margin moves the subject's corner to (0, 0), so (2, 2), clear before,
        // is now red although the background has a colour.
        EXPECT_EQ(d.preview().pixelColor(2, 2), kRed);
        clickOn(d.cancelButton());
    });
}

TEST_F(ExportCommandTest, TheChoicesExportedWithAreOfferedNextTime) {
    saveAnswer = QUrl(); // the save panel cancelled: the choices are kept all the same
    exportWith([](ExportDialog& d) {
        clickOn(d.backgroundButton(Background::Colour));
        clickOn(d.formatButton(Format::WebP));
        // Lossless starts ticked, so this click clears it before a quality is typed.
        clickOn(d.losslessBox());
        typeInto(d.qualityBox(), QStringLiteral("70"));
        clickOn(d.trimBox());
        typeInto(d.marginBox(), QStringLiteral("12"));
        clickOn(d.shadowBox());
        clickOn(d.longerSideButton());
        typeInto(d.longerSideBox(), QStringLiteral("500"));
        clickOn(d.exportButton());
    });
    // Cancel stores nothing.
    exportWith([](ExportDialog& d) {
        // Trim is ticked from the first run, so this unticks it; the third run must find it still
        // ticked.
        clickOn(d.trimBox());
        clickOn(d.cancelButton());
    });
    exportWith([](ExportDialog& d) {
        EXPECT_TRUE(d.formatButton(Format::WebP)->isChecked());
        EXPECT_FALSE(d.losslessBox()->isChecked());
        EXPECT_EQ(d.qualityBox()->value(), 70);
        EXPECT_TRUE(d.trimBox()->isChecked());
        EXPECT_EQ(d.marginBox()->value(), 12);
        EXPECT_TRUE(d.backgroundButton(Background::Colour)->isChecked());
        EXPECT_TRUE(d.shadowBox()->isChecked());
        EXPECT_TRUE(d.longerSideButton()->isChecked());
        EXPECT_EQ(d.longerSideBox()->value(), 500);
        clickOn(d.cancelButton());
    });
}

// In montage mode the montage is the background the export starts from: the
// trimmed picture shows the backdrop round the subject as placed.
TEST_F(ExportCommandTest, TheMontageAsComposedCanBeTheBackground) {
    ToolPanel& panel = *menu->editorWindow()->toolPanel();
    const auto headers = panel.findChildren<QToolButton*>(QStringLiteral("sectionHeader"));
    ASSERT_EQ(headers.size(), 3);
    clickOn(headers[int(ToolPanel::Section::Montage)]);
    ASSERT_EQ(menu->editorWindow()->canvas()->mode(), Canvas::MontageMode);
    saveAnswer = QUrl::fromLocalFile(path(QStringLiteral("montage.png")));
    exportWith([](ExportDialog& d) {
        // Montage is preselected because the editor was in montage mode when the dialog opened.
        EXPECT_TRUE(d.backgroundButton(Background::Montage)->isChecked());
        clickOn(d.trimBox());
        typeInto(d.marginBox(), QStringLiteral("10"));
        clickOn(d.exportButton());
    });
    const QImage backdrop(QStringLiteral(":/backdrops/BackDrop1.jpg"));
    const QImage written(saveAnswer.toLocalFile());
    // 80 x 60 again: the subject fills columns 10 to 69 and rows 10 to 49, so (40, 30) is red and
    // the three points checked last fall in the margin. The frame starts (40, 30) before the
    // backdrop's middle: half the photo (60, 40), less the subject's offset (30, 20), plus the
    // margin of 10.
    ASSERT_EQ(written.size(), kSubject.size() + QSize(20, 20));
    // The cut-out sits in the middle of the backdrop at its own size.
    const QPoint frame = QPoint(backdrop.width() / 2, backdrop.height() / 2) -
                         QPoint(kPhotoSize.width() / 2, kPhotoSize.height() / 2) +
                         kSubject.topLeft() - QPoint(10, 10);
    EXPECT_EQ(written.pixelColor(40, 30), kRed);
    for (const QPoint beside : {QPoint(3, 3), QPoint(76, 56), QPoint(5, 50)})
        EXPECT_EQ(written.pixelColor(beside), backdrop.pixelColor(frame + beside));
}

TEST_F(ExportCommandTest, AFailedWriteIsReportedNotAnnounced) {
    QSignalSpy exported(menu.get(), &AppController::imageExported);
    // The folder in this path is never created, so the write fails after the save panel has been
    // answered.
    saveAnswer = QUrl::fromLocalFile(path(QStringLiteral("missing/beach_Tessivo.png")));
    exportWith([](ExportDialog& d) { clickOn(d.exportButton()); });
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].informativeKey, QStringLiteral("CannotExportCutOut"));
    EXPECT_TRUE(exported.isEmpty());
    EXPECT_FALSE(menu->isExporting());
    EXPECT_FALSE(QFileInfo::exists(saveAnswer.toLocalFile()));

    // The same controller must export again after the failure: one announcement, and the alert
    // count stays at the 1 from before.
    saveAnswer = QUrl::fromLocalFile(path(QStringLiteral("beach_Tessivo.png")));
    exportWith([](ExportDialog& d) { clickOn(d.exportButton()); });
    EXPECT_EQ(exported.size(), 1);
    EXPECT_EQ(alerts.size(), 1);
}

} // namespace tessivo
