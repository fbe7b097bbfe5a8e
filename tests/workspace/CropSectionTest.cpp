#include "CropSection.h"
#include "BrushCursor.h"
#include "Canvas.h"
#include "CanvasImageLayer.h"
#include "CropTool.h"
#include "CutoutSection.h"
#include "Document.h"
#include "EditorWindow.h"
#include "Stepper.h"
#include "StrokeLayer.h"
#include "TestImages.h"
#include "ToolPanel.h"
#include "Translations.h"
#include "ValueControls.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>

namespace tessivo {

namespace {

struct CropSession : WindowSession {
    CropTool& crop = *canvas.cropTool();
    CropSection& section = *panel.cropSection();
    QComboBox& chooser = *section.ratioChooser();

    using WindowSession::WindowSession;

    // Clicks the Crop section's header, the first of the panel's three.
    void openCropSection() {
        const auto headers = panel.findChildren<QToolButton*>(QStringLiteral("sectionHeader"));
        QTest::mouseClick(headers.front(), Qt::LeftButton);
    }
    double frameAspect() const {
        return crop.clippingRect().width() / crop.clippingRect().height();
    }
    void cutOut() {
        paintKeepStroke(window);
        paintRemoveFrame(window);
        ASSERT_TRUE(waitForCutOut());
    }
    // Drags with the real pointer from a point of the displayed image
    // (relative to its top-left corner) by a viewport offset.
    void dragFrame(const QPointF& from, const QPoint& by) {
        const QPointF p = canvas.transformRect().topLeft() + from - canvas.visibleRect().topLeft();
        const QPoint start(int(std::lround(p.x())), int(std::lround(p.y())));
        QTest::mousePress(&canvas, Qt::LeftButton, {}, start);
        QTest::mouseMove(&canvas, start + by);
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, start + by);
    }
    // A key as the user presses it: to the widget with the keyboard focus.
    void pressKey(Qt::Key key) {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &window, key);
    }
    QPoint frameCentre() const {
        const QPointF c = canvas.transformRect().topLeft() + crop.clippingRect().center() -
                          canvas.visibleRect().topLeft();
        return c.toPoint();
    }
    // Crops with the Crop button and waits until the crop is applied.
    void pressCrop() {
        const int32_t before = document.cropIndex();
        QTest::mouseClick(section.cropButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return document.cropIndex() == before + 1; }, 5000));
    }
};

// Whether the marks image holds a keep mark at pixel (x, y).
bool keepMarkAt(const QImage& marks, int x, int y) {
    const QColor c = marks.pixelColor(x, y);
    return c.green() > 128 && c.red() < 64;
}

struct OpeningCase {
    QSize photo;
    bool landscape;
};

void PrintTo(const OpeningCase& c, std::ostream* os) {
    *os << c.photo.width() << " x " << c.photo.height();
}

class CropSectionOpeningTest : public ::testing::TestWithParam<OpeningCase> {};

// Opening the section offers the photo's own ratio, turned the photo's way:
// the frame is the whole photo.
TEST_P(CropSectionOpeningTest, OpensAtTheOriginalRatioInThePhotosOrientation) {
    CropSession s(GetParam().photo);
    s.openCropSection();
    EXPECT_EQ(s.canvas.mode(), Canvas::CropMode);
    EXPECT_EQ(s.chooser.currentIndex(), CropTool::kOriginalRatioIndex);
    EXPECT_EQ(s.chooser.currentText(), qtTrId("Original"));
    EXPECT_EQ(!s.section.landscapeHighlight()->isHidden(), GetParam().landscape);
    EXPECT_EQ(!s.section.portraitHighlight()->isHidden(), !GetParam().landscape);
    EXPECT_EQ(s.chooser.itemText(7), GetParam().landscape ? "16:9" : "9:16");
    EXPECT_EQ(QSize(s.crop.clipActualWidth(), s.crop.clipActualHeight()), GetParam().photo);
}

INSTANTIATE_TEST_SUITE_P(Photos, CropSectionOpeningTest,
                         ::testing::Values(OpeningCase{{300, 200}, true},
                                           OpeningCase{{200, 300}, false},
                                           OpeningCase{{250, 250}, false}));

// The chooser and the orientation buttons set the frame's aspect.
TEST(CropSection, ChooserAndOrientationShapeTheFrame) {
    CropSession s({300, 200});
    s.openCropSection();
    QTest::mouseClick(s.section.portraitButton(), Qt::LeftButton);
    // "Original" turned: the photo's sides swapped.
    EXPECT_NEAR(s.frameAspect(), 200.0 / 300.0, 1e-9);
    EXPECT_FALSE(s.section.portraitHighlight()->isHidden());
    EXPECT_TRUE(s.section.landscapeHighlight()->isHidden());

    QTest::keyClick(&s.chooser, Qt::Key_End);
    EXPECT_EQ(s.chooser.currentText(), QStringLiteral("9:16"));
    EXPECT_NEAR(s.frameAspect(), 9.0 / 16.0, 1e-9);
    QTest::mouseClick(s.section.landscapeButton(), Qt::LeftButton);
    EXPECT_EQ(s.chooser.currentText(), QStringLiteral("16:9"));
    EXPECT_NEAR(s.frameAspect(), 16.0 / 9.0, 1e-9);

    // Custom lets the right edge go anywhere; a fixed ratio snaps back.
    QTest::keyClick(&s.chooser, Qt::Key_Home);
    EXPECT_EQ(s.chooser.currentText(), qtTrId("Custom"));
    EXPECT_TRUE(s.crop.shouldUseCustomRatio());
    const QRectF before = s.crop.clippingRect();
    s.dragFrame({before.right(), before.center().y()}, QPoint(-50, 0));
    EXPECT_NEAR(s.crop.clippingRect().width(), before.width() - 50, 1e-9);
    EXPECT_NEAR(s.crop.clippingRect().height(), before.height(), 1e-9);
    QTest::keyClick(&s.chooser, Qt::Key_End);
    EXPECT_FALSE(s.crop.shouldUseCustomRatio());
    EXPECT_NEAR(s.frameAspect(), 16.0 / 9.0, 1e-9);
}

// Folding the section away leaves crop mode on; opening it again goes on
// with the ratio and the orientation chosen, not the photo's own.
TEST(CropSection, CollapsingAndReopeningKeepsTheRatioAndOrientation) {
    CropSession s({300, 200});
    s.openCropSection();
    QTest::keyClick(&s.chooser, Qt::Key_End);
    QTest::mouseClick(s.section.portraitButton(), Qt::LeftButton);
    ASSERT_EQ(s.chooser.currentText(), QStringLiteral("9:16"));
    ASSERT_NEAR(s.frameAspect(), 9.0 / 16.0, 1e-9);

    s.openCropSection(); // folds it
    ASSERT_EQ(s.panel.bodyHeight(ToolPanel::Section::Crop), 0);
    EXPECT_EQ(s.canvas.mode(), Canvas::CropMode);
    s.openCropSection();
    ASSERT_NE(s.panel.bodyHeight(ToolPanel::Section::Crop), 0);

    EXPECT_EQ(s.chooser.currentText(), QStringLiteral("9:16"));
    EXPECT_FALSE(s.section.portraitHighlight()->isHidden());
    EXPECT_TRUE(s.section.landscapeHighlight()->isHidden());
    EXPECT_EQ(s.crop.currentRatioIndex(), s.chooser.currentIndex());
    EXPECT_FALSE(s.crop.shouldRotateRatio());
    EXPECT_NEAR(s.frameAspect(), 9.0 / 16.0, 1e-9);
}

// The Crop button, Enter and a double-click inside the frame all crop to the
// frame shown; Escape leaves crop mode with the photo as it was.
TEST(CropSection, EnterAndADoubleClickInsideTheFrameCropEscapeLeaves) {
    const struct {
        const char* how;
        std::function<void(CropSession&)> act;
        bool crops;
    } cases[] = {
        {"Crop button",
         [](CropSession& s) { QTest::mouseClick(s.section.cropButton(), Qt::LeftButton); }, true},
        {"Enter", [](CropSession& s) { s.pressKey(Qt::Key_Return); }, true},
        {"keypad Enter", [](CropSession& s) { s.pressKey(Qt::Key_Enter); }, true},
        {"double-click inside",
         [](CropSession& s) { QTest::mouseDClick(&s.canvas, Qt::LeftButton, {}, s.frameCentre()); },
         true},
        {"Escape", [](CropSession& s) { s.pressKey(Qt::Key_Escape); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        CropSession s({300, 200});
        s.openCropSection();
        s.dragFrame(s.crop.clippingRect().bottomLeft() + QPointF(2, -2), QPoint(60, -40));
        const QSize shown(s.crop.clipActualWidth(), s.crop.clipActualHeight());
        ASSERT_LT(shown.width(), 300);
        const QRectF frame = s.crop.clippingRect();

        c.act(s);

        if (c.crops) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return s.document.cropIndex() == 0; }, 5000));
            EXPECT_EQ(s.document.originalImage().size(), shown);
        } else {
            QCoreApplication::processEvents();
            EXPECT_EQ(s.document.cropIndex(), -1);
            EXPECT_EQ(s.document.originalImage().size(), QSize(300, 200));
            EXPECT_EQ(s.crop.clippingRect(), frame);
        }
        EXPECT_EQ(s.canvas.mode(), Canvas::BrushMode);
        EXPECT_NE(s.panel.bodyHeight(ToolPanel::Section::Cutout), 0);
        EXPECT_EQ(s.panel.bodyHeight(ToolPanel::Section::Crop), 0);
    }
}

// Right after a crop of a finished cut-out, the photo shows tinted under what
// the cut-out removes while the pointer is over it, as before the crop.
TEST(CropSection, TheCroppedPhotoShowsTintedUnderTheRemovedAreas) {
    CropSession s({600, 400});
    s.cutOut();
    s.openCropSection();
    s.dragFrame(s.crop.clippingRect().bottomLeft() + QPointF(2, -2), QPoint(60, -40));
    s.pressCrop();
    const QPoint removed(4, 4); // a corner of the cropped photo, off the subject
    ASSERT_EQ(qAlpha(s.document.currentImage().pixel(removed)), 0);

    const QPoint at = viewportPointForImagePoint(s.canvas, QPointF(removed) + QPointF(0.5, 0.5));
    QTest::mouseMove(s.window.windowHandle(), s.canvas.mapTo(&s.window, at));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.canvas.brushView()->isVisible(); }, 5000));
    const QColor painted = s.canvas.grab().toImage().pixelColor(at * s.canvas.devicePixelRatio());

    // The tint over the photo's own pixel.
    const QColor photo = s.document.originalImage().pixelColor(removed);
    const QColor tint = Canvas::kWorkingImageTint;
    auto over = [&](int under, int top) {
        return int(std::lround(top * tint.alphaF() + under * (1.0 - tint.alphaF())));
    };
    EXPECT_NEAR(painted.red(), over(photo.red(), tint.red()), 4);
    EXPECT_NEAR(painted.green(), over(photo.green(), tint.green()), 4);
    EXPECT_NEAR(painted.blue(), over(photo.blue(), tint.blue()), 4);
}

// Cropping a finished cut-out cuts photo, strokes and cut-out at once, with no
// new run; undo and redo walk across the crop.
TEST(CropSection, CropMovesPhotoStrokesAndCutOutAndUndoRedoWalkAcrossIt) {
    CropSession s({600, 400});
    s.cutOut();
    const QPoint stroke(300, 179); // on the keep stroke, image pixels
    ASSERT_TRUE(keepMarkAt(s.canvas.strokeLayer()->image(), stroke.x(), stroke.y()));
    const int requests = s.runRequests;

    s.openCropSection();
    QTest::keyClick(&s.chooser, Qt::Key_End); // 16:9
    // Shrink by the lower-left corner: the upper-right one stays.
    s.dragFrame(s.crop.clippingRect().bottomLeft() + QPointF(2, -2), QPoint(60, -40));
    const QSize shown(s.crop.clipActualWidth(), s.crop.clipActualHeight());
    ASSERT_LT(shown.width(), 600);
    s.pressCrop();
    const QRectF cut = s.document.cropRect(0);
    EXPECT_EQ(cut.size().toSize(), shown);
    EXPECT_NEAR(double(shown.width()) / shown.height(), 16.0 / 9.0, 0.01);
    EXPECT_EQ(cut.right(), 600);
    EXPECT_GT(cut.x(), 0);
    EXPECT_LT(cut.bottom(), 400);
    EXPECT_EQ(s.document.originalImage().size(), shown);
    EXPECT_EQ(s.document.currentImage().size(), shown);
    EXPECT_EQ(s.canvas.imageView()->image().size(), shown);
    // The cropped photo is cut out again, as an undo then a redo would.
    EXPECT_EQ(s.runRequests, requests + 1);
    // Strokes moved with the photo, in the pixels segmentation reads.
    const QImage marks = s.canvas.strokeLayer()->image();
    EXPECT_EQ(marks.size(), shown);
    EXPECT_TRUE(keepMarkAt(marks, stroke.x() - int(cut.x()), stroke.y() - int(cut.y())));
    EXPECT_FALSE(keepMarkAt(marks, stroke.x(), stroke.y()));
    // The side panel is back at the cut-out tools, the crop section reset to
    // the cropped photo.
    EXPECT_EQ(s.canvas.mode(), Canvas::BrushMode);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return s.chooser.currentIndex() == CropTool::kOriginalRatioIndex; }, 5000));
    EXPECT_FALSE(s.section.landscapeHighlight()->isHidden());
    ASSERT_TRUE(s.waitForCutOut());
    const QImage croppedCutOut = s.document.currentImage();

    s.window.undoAction()->trigger();
    EXPECT_EQ(s.document.originalImage().size(), QSize(600, 400));
    EXPECT_TRUE(keepMarkAt(s.canvas.strokeLayer()->image(), stroke.x(), stroke.y()));
    ASSERT_TRUE(s.waitForCutOut());
    EXPECT_EQ(s.document.currentImage().size(), QSize(600, 400));

    s.window.redoAction()->trigger();
    EXPECT_EQ(s.document.originalImage().size(), shown);
    EXPECT_TRUE(keepMarkAt(s.canvas.strokeLayer()->image(), stroke.x() - int(cut.x()),
                           stroke.y() - int(cut.y())));
    ASSERT_TRUE(s.waitForCutOut());
    // The same cut-out as the crop itself gave.
    EXPECT_TRUE(s.document.currentImage() == croppedCutOut);
}

// An edge-blur change after a crop feathers the cropped photo's cut-out, not
// the one from before the crop.
TEST(CropSection, EdgeBlurAfterCroppingAFinishedCutOutShowsTheCroppedResult) {
    CropSession s({600, 400});
    s.cutOut();
    s.openCropSection();
    s.dragFrame(s.crop.clippingRect().bottomLeft() + QPointF(2, -2), QPoint(80, -50));
    s.pressCrop();
    ASSERT_TRUE(s.waitForCutOut());
    const QRectF cut = s.document.cropRect(0);
    const int requests = s.runRequests;
    const qint64 before = s.document.currentImage().cacheKey();

    s.panel.cutoutSection()->edgeBlurControls()->stepper()->upButton()->click();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return s.document.currentImage().cacheKey() != before; }, 30000));
    const QImage shown = s.document.currentImage();
    EXPECT_EQ(shown.size(), cut.size().toSize());
    EXPECT_EQ(s.runRequests, requests);
    // The subject where it was in the cropped photo.
    const QImage subject = s.subject.copy(cut.toRect());
    EXPECT_GE(TestImages::maskIoU(TestImages::subjectFromAlpha(shown), subject), 0.95);
}

} // namespace

} // namespace tessivo
