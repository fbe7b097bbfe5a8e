#include "CropSection.h"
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

#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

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
