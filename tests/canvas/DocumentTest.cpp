/*
 * Drives a document through strokes, crops, undo and redo, and checks that its images, indices,
 * stroke paths and signals agree after each step. The tests share a fixture's document, photo,
 * view and counter of requested cut-out runs. Strokes and crops sit in one history, so a crop
 * moves the strokes before it and undoing the crop moves them back. Where only one step's requests
 * matter, the counter is set to zero just before that step.
 */
#include "CanvasDocumentFixture.h"

#include "ImageOpenCV.h"

#include <QAction>
#include <QSignalSpy>

#include <functional>
#include <vector>

namespace tessivo {

using DocumentHistory = CanvasDocumentTest;

namespace {

// The first reaches past the photo's top.
const QRectF kFirstCrop(10, -10, 500, 400);
// Measured inside the first crop, so on the photo its corner is at (10 + 20, -10 + 270) = (30,
// 260).
const QRectF kSecondCrop(20, 270, 200, 100);

} // namespace

TEST_F(DocumentHistory, UndoingTheOnlyStrokeReturnsToThePhotoWithoutARun) {
    draw(Stroke::Keep, {{100, 100}, {200, 150}});
    // Makes sure the flag was set by the stroke, so that finding it cleared at the end is the
    // undo's doing.
    ASSERT_TRUE(document.shouldSave());

    postUndo();

    EXPECT_EQ(document.currentImage(), photo);
    EXPECT_EQ(document.originalImage(), photo);
    EXPECT_TRUE(fullyTransparent(view.image()));
    // Counts from the start of the test, so neither the stroke nor its undo may request a run.
    EXPECT_EQ(runs.count, 0);
    EXPECT_FALSE(document.canUndo());
    EXPECT_TRUE(document.canRedo());
    EXPECT_FALSE(document.shouldSave());
}

TEST_F(DocumentHistory, DrawingAfterUndoDropsTheRedoTail) {
    const auto a = draw(Stroke::Keep, {{10, 10}, {20, 20}});
    draw(Stroke::Remove, {{30, 30}, {40, 40}});
    draw(Stroke::Keep, {{50, 50}, {60, 60}});
    postUndo();
    postUndo();
    // Two undos leave only the first stroke applied; this one must replace both undone strokes
    // rather than follow them.
    const auto d = draw(Stroke::Remove, {{70, 70}, {80, 80}});

    // Holds pointers, so the comparison asks for the very same stroke objects, in order, in both
    // lists.
    const std::vector<std::shared_ptr<HistoryStep>> history{a, d};
    const std::vector<std::shared_ptr<Stroke>> strokes{a, d};
    EXPECT_EQ(document.undoActions(), history);
    EXPECT_EQ(document.strokes(), strokes);
    EXPECT_FALSE(document.canRedo());
}

TEST_F(DocumentHistory, NestedCropsAddUpToPhotoPixels) {
    document.addCrop(kFirstCrop);
    document.addCrop(kSecondCrop);

    // The index picks a crop, with -1 for the whole photo, and the offset picks the crop whose
    // pixels the answer is measured in. An offset past the index, as in {1, 2}, gives the full
    // photo rectangle.
    const struct {
        int32_t index;
        int32_t offset;
        QRectF expected;
    } cases[] = {
        {-1, -1, QRectF(0, 0, 600, 400)},   {0, -1, kFirstCrop},
        {1, -1, QRectF(30, 260, 200, 100)}, {1, 0, kSecondCrop},
        {1, 2, QRectF(0, 0, 600, 400)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(document.cropRect(c.index, c.offset), c.expected)
            << "crop " << c.index << " after crop " << c.offset;
    }
    EXPECT_EQ(document.cropRect(1), QRectF(30, 260, 200, 100));
    EXPECT_EQ(document.originalImage(), photo.copy(30, 260, 200, 100));
    EXPECT_EQ(document.currentImage(), document.originalImage());
}

TEST_F(DocumentHistory, StrokesFollowTheCropsMadeAfterThemAndComeBackOnUndo) {
    // The shift is minus the sum of the later crops' corners. Two crops give -(10 + 20) and -(-10
    // + 270), so (-30, -260); a crop made before the stroke adds nothing.
    const struct {
        const char* name;
        std::vector<QRectF> before;
        std::vector<QRectF> after;
        QPointF shift;
    } cases[] = {
        {"drawn on the photo, one crop", {}, {QRectF(100, 150, 300, 200)}, {-100, -150}},
        {"drawn on a crop, cropped again", {kFirstCrop}, {kSecondCrop}, {-20, -270}},
        {"drawn on the photo, two crops", {}, {kFirstCrop, kSecondCrop}, {-30, -260}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        document.setOriginalImage(photo);
        for (const QRectF& crop : c.before)
            document.addCrop(crop);
        const auto a = draw(Stroke::Keep, {{250, 150}, {270, 160}});
        for (const QRectF& crop : c.after)
            document.addCrop(crop);

        EXPECT_EQ(QPointF(a->path().elementAt(0)), QPointF(250, 150) + c.shift);
        EXPECT_TRUE(a->path() == a->basePath().translated(c.shift));

        // Undoes just the later crops, so the stroke itself stays applied and must be back on its
        // base path.
        for (size_t i = 0; i < c.after.size(); ++i)
            document.undoAction();
        EXPECT_TRUE(a->path() == a->basePath());
    }
}

// The cropped photo is cut out again, as it would be after an undo and a
// redo; until then the finished cut-out shows cropped.
TEST_F(DocumentHistory, CropOfAFinishedCutOutShowsItAtOnceAndCutsOutTheCroppedPhoto) {
    document.addCrop(kFirstCrop);
    draw(Stroke::Keep, {{100, 100}, {200, 150}});
    // Mirrored so that it differs from the photo, which lets the check below tell a cropped
    // cut-out from a cropped photo.
    const QImage cutOut = document.originalImage().mirrored(true, false);
    document.setCurrentImage(cutOut);
    document.didFinishGrabcut();
    runs.count = 0;

    document.addCrop(kSecondCrop);

    EXPECT_EQ(runs.count, 1);
    EXPECT_FALSE(document.hasFinishedCutout());
    // The cut-out already has the first crop's size, so the second crop applies to it as given,
    // while the photo needs the summed corner (30, 260).
    EXPECT_EQ(document.currentImage(), tileAt(cutOut, kSecondCrop.toRect()));
    EXPECT_EQ(document.originalImage(), photo.copy(30, 260, 200, 100));
}

TEST_F(DocumentHistory, UndoingTheOnlyCropRestoresTheWholePhotoAndRequestsARun) {
    draw(Stroke::Keep, {{100, 100}, {200, 150}});
    document.addCrop(QRectF(100, 150, 300, 200));
    runs.count = 0;

    postUndo();

    EXPECT_EQ(document.cropIndex(), -1);
    EXPECT_EQ(document.originalImage(), photo);
    // The stroke is still applied after the crop is undone, so the whole photo has to be cut out
    // again.
    EXPECT_EQ(runs.count, 1);
}

TEST_F(DocumentHistory, StartGrabcutAsksForARunOnlyWhenAStrokeIsApplied) {
    const struct {
        const char* name;
        std::function<void()> record;
        int runs;
    } cases[] = {
        {"nothing recorded", [] {}, 0},
        {"a crop only", [this] { document.addCrop(kFirstCrop); }, 0},
        {"a stroke, undone",
         [this] {
             draw(Stroke::Keep, {{10, 10}});
             postUndo();
         },
         0},
        {"a stroke",
         [this] {
             draw(Stroke::Keep, {{10, 10}});
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        document.setOriginalImage(photo);
        c.record();
        // Drops requests made while recording, leaving only what startGrabcut() asks for.
        runs.count = 0;
        document.startGrabcut();
        EXPECT_EQ(runs.count, c.runs);
    }
}

TEST_F(DocumentHistory, TwoViewsOfOneDocumentStepItOnceAndBothFollow) {
    StrokeLayer second(document);
    second.setSize(photo.size());
    // The test owns both actions and deletes them at its end.
    QAction* undo = document.createUndoAction(nullptr);
    QAction* redo = document.createRedoAction(nullptr);
    QSignalSpy firstRedraws(&view, &StrokeLayer::needsDisplay);
    QSignalSpy secondRedraws(&second, &StrokeLayer::needsDisplay);
    QSignalSpy unsaved(&document, &Document::shouldSaveChanged);
    EXPECT_FALSE(undo->isEnabled());

    draw(Stroke::Keep, {{100, 100}, {200, 150}});
    draw(Stroke::Remove, {{300, 300}, {350, 320}});
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    // Two strokes give one signal, because the unsaved state changes only with the first. Taking
    // it out empties the spy for the next check.
    ASSERT_EQ(unsaved.count(), 1);
    EXPECT_TRUE(unsaved.takeFirst().at(0).toBool());

    firstRedraws.clear();
    secondRedraws.clear();
    undo->trigger();

    // Index 1 steps back to 0; if each view undid a stroke of its own, it would reach -1.
    EXPECT_EQ(document.strokeIndex(), 0);
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_FALSE(firstRedraws.isEmpty());
    EXPECT_FALSE(secondRedraws.isEmpty());
    EXPECT_EQ(second.image(), view.image());

    document.didSave();
    // The undo left one unsaved stroke and so sent nothing; the single signal comes from saving.
    ASSERT_EQ(unsaved.count(), 1);
    EXPECT_FALSE(unsaved.takeFirst().at(0).toBool());
    delete undo;
    delete redo;
}

} // namespace tessivo
