#include "ToolPanel.h"
#include "Canvas.h"
#include "CanvasImageLayer.h"
#include "CutoutEngine.h"
#include "CutoutSection.h"
#include "Document.h"
#include "EditorWindow.h"
#include "ImageOpenCV.h"
#include "LatestJob.h"
#include "MarkedAreas.h"
#include "MontageSection.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "Stepper.h"
#include "Stroke.h"
#include "StrokeLayer.h"
#include "TestImages.h"
#include "ValueControls.h"
#include "WindowTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace tessivo {

namespace {

struct Window : WindowSession {
    StrokeLayer& overlay = *canvas.strokeLayer();
    CutoutSection& cutout = *panel.cutoutSection();

    Window() : WindowSession({300, 200}) {}
};

} // namespace

TEST(ToolPanel, BrushSizeFieldsTruncateAndDriveTheOverlay) {
    Window w;
    ValueControls& size = *w.cutout.brushSizeControls();
    EXPECT_EQ(w.overlay.thickness(), 10.0);

    size.textField()->setText(QStringLiteral("12.7"));
    emit size.textField()->editingFinished();
    EXPECT_EQ(size.slider()->value(), 12);
    EXPECT_EQ(size.stepper()->value(), 12);
    EXPECT_EQ(size.textField()->text(), QStringLiteral("12"));
    EXPECT_EQ(w.overlay.thickness(), 12.0);

    size.slider()->setValue(30);
    size.stepper()->upButton()->click();
    EXPECT_EQ(size.slider()->value(), 31);
    EXPECT_EQ(w.overlay.thickness(), 31.0);

    // A non-numeric entry is refused: the value stays.
    size.textField()->setText(QStringLiteral("abc"));
    emit size.textField()->editingFinished();
    EXPECT_EQ(size.slider()->value(), 31);
    EXPECT_EQ(size.textField()->text(), QStringLiteral("31"));
}

// Types into a field as a user does: click, select all, type, Enter.
void typeInto(QLineEdit& field, const QString& text) {
    QTest::mouseClick(&field, Qt::LeftButton);
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&field, text);
    QTest::keyClick(&field, Qt::Key_Return);
}

// The brush size is a share of the photo's longer side: the default and the
// slider's top cover the same share of a small and of a 24 MP photo, and a
// size chosen on one photo keeps its share on the next and back again.
TEST(ToolPanel, TheBrushSizeIsAShareOfThePhoto) {
    Window w;
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    ValueControls& size = *w.cutout.brushSizeControls();
    QSlider& slider = *size.slider();
    const QSize small(451, 300), large(6000, 4000);
    const auto open = [&](const QSize& photo) {
        w.window.openImage(TestImages::discScene(photo));
        return double(std::max(photo.width(), photo.height()));
    };
    // Within the half pixel that showing a share in whole pixels takes.
    const auto expectShare = [&](double side, double share) {
        EXPECT_NEAR(w.overlay.thickness(), std::max(1.0, share * side), 0.5);
        EXPECT_EQ(w.overlay.thickness(), size.value());
    };

    for (const QSize& photo : {small, large}) {
        SCOPED_TRACE(photo.width());
        const double side = open(photo);
        expectShare(side, CutoutSection::kDefaultBrushShare);
        EXPECT_NEAR(slider.maximum(), CutoutSection::kMaximumBrushShare * side, 0.5);
        EXPECT_EQ(slider.minimum(), 1);
    }

    const struct {
        const char* name;
        QSize chosenOn, shownOn;
        std::function<void()> choose;
    } cases[] = {
        {"typed", large, small, [&] { typeInto(*size.textField(), QStringLiteral("600")); }},
        {"largest", small, large, [&] { QTest::keyClick(&slider, Qt::Key_End); }},
        {"smallest", large, small, [&] { QTest::keyClick(&slider, Qt::Key_Home); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double chosenSide = open(c.chosenOn);
        slider.setFocus();
        c.choose();
        const double chosen = w.overlay.thickness();
        ASSERT_NE(chosen, std::round(CutoutSection::kDefaultBrushShare * chosenSide));
        EXPECT_DOUBLE_EQ(w.cutout.brushShare(), chosen / chosenSide);

        expectShare(open(c.shownOn), chosen / chosenSide);
        open(c.chosenOn);
        EXPECT_EQ(w.overlay.thickness(), chosen);
    }
}

TEST(ToolPanel, TypedValuesBeyondTheRangeTakeTheNearerEnd) {
    Window w;
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    ValueControls& blur = *w.cutout.edgeBlurControls();
    const int low = blur.slider()->minimum(), high = blur.slider()->maximum();
    const std::pair<const char*, int> cases[] = {
        {"99999999999", high}, {"1e12", high}, {"-1e12", low}, {"-3", low}, {"7.9", 7},
    };
    for (const auto& [typed, expected] : cases) {
        blur.setValue(5);
        typeInto(*blur.textField(), QString::fromLatin1(typed));
        EXPECT_EQ(blur.slider()->value(), expected) << typed;
        EXPECT_EQ(blur.textField()->text(), QString::number(expected)) << typed;
    }
}

// A number field takes only numbers: letters are not typed (N does not type
// "n" into it), and an entry that is no number is refused, the value kept.
TEST(ToolPanel, NumberFieldsRefuseWhatIsNotANumber) {
    Window w;
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    ValueControls& blur = *w.cutout.edgeBlurControls();
    const char* refused[] = {"n", "abc", "nan", "inf", "-", "1e", ".", ""};
    for (const char* typed : refused) {
        SCOPED_TRACE(typed);
        blur.setValue(5);
        const double engineBlur = w.window.editing()->engine()->edgeBlurRadius();
        QLineEdit& field = *blur.textField();
        QTest::mouseClick(&field, Qt::LeftButton);
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClicks(&field, QString::fromLatin1(typed));
        EXPECT_FALSE(field.text().contains(QLatin1Char('n')));
        QTest::keyClick(&field, Qt::Key_Return);
        EXPECT_EQ(blur.slider()->value(), 5);
        EXPECT_EQ(field.text(), QStringLiteral("5"));
        EXPECT_EQ(w.window.editing()->engine()->edgeBlurRadius(), engineBlur);
    }
    // Digits typed after a refused letter still count.
    QLineEdit& field = *blur.textField();
    QTest::mouseClick(&field, Qt::LeftButton);
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&field, QStringLiteral("1n2"));
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(blur.slider()->value(), 12);
}

// After Enter the keyboard belongs to the window again: Ctrl+Z undoes the
// last stroke instead of the field's own edit.
TEST(ToolPanel, UndoAfterATypedValueUndoesTheLastStroke) {
    Window w;
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    paintKeepStroke(w.window);
    ASSERT_EQ(w.document.strokeIndex(), 0);

    QLineEdit& field = *w.cutout.brushSizeControls()->textField();
    typeInto(field, QStringLiteral("20"));
    EXPECT_FALSE(field.hasFocus());
    QWidget* keyTarget = QApplication::focusWidget() ? QApplication::focusWidget() : &w.window;
    QTest::keyClick(keyTarget, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.document.strokeIndex(), -1);
    EXPECT_EQ(field.text(), QStringLiteral("20"));

    // While the field holds an edit of its own, Ctrl+Z takes that back first.
    w.window.redoAction()->trigger();
    QTest::mouseClick(&field, Qt::LeftButton);
    QTest::keyClicks(&field, QStringLiteral("5"));
    QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field.text(), QStringLiteral("20"));
    EXPECT_EQ(w.document.strokeIndex(), 0);
}

TEST(ToolPanel, SectionsSwitchTheCanvasModeAndCollapseWithoutChangingIt) {
    Window w;
    using P = ToolPanel;
    EXPECT_EQ(w.panel.bodyHeight(P::Section::Cutout), P::kCutoutBodyHeight);
    EXPECT_EQ(w.canvas.mode(), Canvas::BrushMode);

    w.panel.toggleCropSection();
    EXPECT_EQ(w.canvas.mode(), Canvas::CropMode);
    EXPECT_EQ(w.panel.bodyHeight(P::Section::Crop), P::kCropBodyHeight);
    EXPECT_EQ(w.panel.bodyHeight(P::Section::Cutout), 0);

    w.panel.toggleCropSection(); // collapses, mode kept
    EXPECT_EQ(w.panel.bodyHeight(P::Section::Crop), 0);
    EXPECT_EQ(w.canvas.mode(), Canvas::CropMode);

    w.panel.toggleMontageSection();
    EXPECT_EQ(w.canvas.mode(), Canvas::MontageMode);
    EXPECT_EQ(w.panel.bodyHeight(P::Section::Montage), P::kMontageBodyHeight);

    w.panel.showCutoutSection();
    EXPECT_EQ(w.canvas.mode(), Canvas::BrushMode);
    w.panel.showCutoutSection(); // already open: nothing
    EXPECT_EQ(w.panel.bodyHeight(P::Section::Cutout), P::kCutoutBodyHeight);
}

// The first stroke on a newly opened photo marks what to keep, and the panel says so.
TEST(ToolPanel, AFirstStrokeMarksAreasToKeep) {
    Window w;
    const QSizeF s = w.overlay.size();
    dragThrough(w.canvas,
                {{s.width() * 0.4, s.height() * 0.5}, {s.width() * 0.6, s.height() * 0.5}});
    ASSERT_EQ(w.document.strokes().size(), 1u);
    EXPECT_EQ(w.document.strokes()[0]->brushType(), Stroke::Keep);
    EXPECT_EQ(w.cutout.brush(), Stroke::Keep);
    w.window.editing()->cancel();
}

// A click on a slider's track puts the knob where the click was, not a
// page step towards it.
TEST(ToolPanel, AClickOnASliderTrackMovesTheKnobThere) {
    Window w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    const struct {
        const char* name;
        QSlider* slider;
        double share; // of the track, from its start
    } cases[] = {{"brush size", w.cutout.brushSizeControls()->slider(), 0.8},
                 {"edge blur", w.cutout.edgeBlurControls()->slider(), 0.7},
                 {"quality", w.cutout.qualitySlider(), 0.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QSlider* slider = c.slider;
        // The panel may show only part of a long track.
        const QRect shown = slider->visibleRegion().boundingRect();
        const QPoint inSlider(shown.left() + int(shown.width() * c.share), slider->height() / 2);
        const QPoint at = slider->mapTo(&w.window, inSlider);
        ASSERT_EQ(w.window.childAt(at), static_cast<QWidget*>(slider));
        QTest::mouseClick(w.window.windowHandle(), Qt::LeftButton, {}, at);
        const double range = slider->maximum() - slider->minimum();
        const double share = double(inSlider.x()) / slider->width();
        EXPECT_NEAR(slider->value(), slider->minimum() + share * range, 0.1 * range);
    }
    w.window.editing()->cancel();
}

TEST(ToolPanel, TheEraserIsLeftWhenNothingIsLeftToErase) {
    Window w;
    EXPECT_FALSE(w.cutout.eraseButton()->isEnabled());
    w.cutout.chooseBrush(Stroke::Erase); // disabled: nothing happens
    EXPECT_EQ(w.overlay.brushType(), Stroke::Keep);

    w.cutout.chooseBrush(Stroke::Keep);
    dragThrough(w.canvas, {{140, 100}, {160, 100}});
    EXPECT_TRUE(w.cutout.eraseButton()->isEnabled());
    w.cutout.chooseBrush(Stroke::Erase);
    EXPECT_EQ(w.overlay.brushType(), Stroke::Erase);

    w.window.undoAction()->trigger();
    EXPECT_FALSE(w.cutout.eraseButton()->isEnabled());
    EXPECT_EQ(w.overlay.brushType(), Stroke::Remove);
    w.window.editing()->cancel();
}

TEST(ToolPanel, OpeningTheCutOutSectionRerunsOnlyAnUnfinishedCutOut) {
    Window w;
    auto observer = std::make_unique<QObject>();
    int requests = 0;
    QObject::connect(&w.document, &Document::grabcutNeeded, observer.get(), [&] { ++requests; });
    w.cutout.chooseBrush(Stroke::Keep);
    dragThrough(w.canvas, {{140, 100}, {160, 100}});
    ASSERT_EQ(requests, 1);
    // The crop section cancels the run before it finishes.
    w.panel.toggleCropSection();
    w.panel.toggleCutoutSection();
    EXPECT_EQ(requests, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.document.hasFinishedCutout(); }, 60000));
    w.panel.toggleCropSection();
    w.panel.toggleCutoutSection();
    EXPECT_EQ(requests, 2);
}

// The setting is the user's: a click stores it, the engine follows, and the
// next window starts from it.
TEST(ToolPanel, EdgeColourCleaningIsAClickedSettingTheEngineFollows) {
    {
        Window w;
        QCheckBox& box = *w.cutout.edgeColourCleaningBox();
        ASSERT_TRUE(box.isVisible());
        EXPECT_TRUE(box.isChecked());
        EXPECT_TRUE(w.runner.engine()->cleansEdgeColours());
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, box.height() / 2));
        EXPECT_FALSE(box.isChecked());
        EXPECT_FALSE(w.runner.engine()->cleansEdgeColours());
    }
    Window next;
    EXPECT_FALSE(next.cutout.edgeColourCleaningBox()->isChecked());
    EXPECT_FALSE(next.runner.engine()->cleansEdgeColours());
    Settings::setValue(SettingsKeys::CleanEdgeColours, true);
}

class BackdropGridTest : public ::testing::TestWithParam<bool> {};

// The backdrop grid takes the height the panel has: it scrolls only once
// nothing is left empty below it, and not at all while all of it fits.
TEST_P(BackdropGridTest, ScrollsOnlyWhenThePanelIsFull) {
    Window w;
    const bool filmstripShown = GetParam();
    if (!filmstripShown)
        w.window.hideFilmstrip();
    QToolButton& header = *w.panel.header(ToolPanel::Section::Montage);
    QTest::mouseClick(w.window.windowHandle(), Qt::LeftButton, {},
                      header.mapTo(&w.window, header.rect().center()));
    ASSERT_EQ(w.canvas.mode(), Canvas::MontageMode);
    MontageSection& section = *w.panel.montageSection();
    auto* grid = section.findChild<QScrollArea*>();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->isVisible() && grid->height() > 0; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    const int panelBottom = w.panel.mapTo(&w.window, QPoint(0, w.panel.height())).y();
    const int sectionBottom = section.mapTo(&w.window, QPoint(0, section.height())).y();
    const int emptyBelow = panelBottom - sectionBottom;
    if (grid->verticalScrollBar()->maximum() > 0) {
        EXPECT_LE(emptyBelow, 2) << "the grid scrolls with the panel not full";
    }
    if (!filmstripShown) {
        EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0) << "the grid fits the tall panel";
    }
}

INSTANTIATE_TEST_SUITE_P(Filmstrip, BackdropGridTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "shown" : "hidden");
});

// Clicks the centre of `target` through the window, as a pointer does: the
// click reaches whatever the window shows there.
void clickThroughWindow(EditorWindow& window, QWidget& target) {
    const QPoint at = target.mapTo(&window, target.rect().center());
    ASSERT_EQ(window.childAt(at), &target);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
}

// Pixels of the marks image the engine reads as edge detail.
int detailPixels(const StrokeLayer& overlay) {
    const MarkedAreas areas = markedAreas(overlay.image());
    return areas.detail.empty() ? 0 : cv::countNonZero(areas.detail);
}

// The edge detail brush paints pure blue into the marks the engine receives,
// which the engine reads as edge detail and nothing else; the stroke is one
// step of the history.
TEST(ToolPanel, TheEdgeDetailBrushPaintsBlueMarksAsOneStep) {
    Window w;
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    clickThroughWindow(w.window, *w.cutout.detailButton());
    EXPECT_EQ(w.cutout.brush(), Stroke::Detail);
    EXPECT_EQ(w.overlay.brushType(), Stroke::Detail);

    const QSizeF s = w.overlay.size();
    const QPointF middle(s.width() * 0.5, s.height() * 0.5);
    dragThrough(w.canvas,
                {{s.width() * 0.4, s.height() * 0.5}, middle, {s.width() * 0.6, s.height() * 0.5}});
    ASSERT_EQ(w.document.strokes().size(), 1u);
    EXPECT_EQ(w.document.strokes()[0]->brushType(), Stroke::Detail);
    EXPECT_EQ(w.document.strokeIndex(), 0);
    EXPECT_EQ(w.runRequests, 1);

    const QImage marks = w.overlay.image();
    EXPECT_EQ(marks.pixelColor(middle.toPoint()), QColor(0, 0, 255));
    const MarkedAreas areas = markedAreas(marks);
    ASSERT_FALSE(areas.detail.empty());
    EXPECT_GT(cv::countNonZero(areas.detail), 0);
    EXPECT_EQ(cv::countNonZero(areas.keep), 0);
    EXPECT_EQ(cv::countNonZero(areas.remove), 0);

    // One undo takes the whole stroke away, one redo brings it back.
    const int painted = detailPixels(w.overlay);
    const struct {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        int strokeIndex;
        int detail;
    } steps[] = {{"undo", Qt::ControlModifier, -1, 0},
                 {"redo", Qt::ControlModifier | Qt::ShiftModifier, 0, painted}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        QWidget* keyTarget = QApplication::focusWidget() ? QApplication::focusWidget() : &w.window;
        QTest::keyClick(keyTarget, Qt::Key_Z, step.modifiers);
        EXPECT_EQ(w.document.strokeIndex(), step.strokeIndex);
        EXPECT_EQ(detailPixels(w.overlay), step.detail);
    }
    w.window.editing()->cancel();
}

// Smooth or Detailed edges is the user's setting: a click stores it, the
// engine follows and cuts the photo out again, the edge blur is off while
// Detailed is chosen, and the next window starts from it.
TEST(ToolPanel, TheEdgeStyleIsAClickedSettingThatRerunsTheCutOut) {
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    Settings::setStandardForTesting(&settings);
    const auto restore = qScopeGuard([] { Settings::setStandardForTesting(nullptr); });

    const auto expectStyle = [](Window& w, bool detailed) {
        EXPECT_EQ(w.cutout.detailedEdgesButton()->isChecked(), detailed);
        EXPECT_EQ(w.cutout.smoothEdgesButton()->isChecked(), !detailed);
        EXPECT_EQ(w.runner.engine()->detailedEdges(), detailed);
        ValueControls& blur = *w.cutout.edgeBlurControls();
        EXPECT_EQ(blur.isEnabled(), !detailed);
        EXPECT_EQ(blur.slider()->isEnabled(), !detailed);
        EXPECT_EQ(blur.toolTip().isEmpty(), !detailed);
    };
    {
        Window w;
        expectStyle(w, SettingsKeys::kDetailedEdgesByDefault);
        w.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
        paintKeepStroke(w.window);
        ASSERT_TRUE(w.waitForCutOut());

        const struct {
            const char* name;
            bool detailed;
        } clicks[] = {{"detailed", true}, {"smooth", false}, {"detailed again", true}};
        for (const auto& click : clicks) {
            SCOPED_TRACE(click.name);
            const int requests = w.runRequests;
            const qint64 before = w.document.currentImage().cacheKey();
            QAbstractButton* button =
                click.detailed ? w.cutout.detailedEdgesButton() : w.cutout.smoothEdgesButton();
            clickThroughWindow(w.window, *button);
            expectStyle(w, click.detailed);
            EXPECT_EQ(Settings::value(SettingsKeys::DetailedEdges).toBool(), click.detailed);
            EXPECT_EQ(w.runRequests, requests + 1);
            ASSERT_TRUE(w.waitForCutOut());
            EXPECT_NE(w.document.currentImage().cacheKey(), before);
        }
        // Clicking the style already chosen changes nothing.
        const int requests = w.runRequests;
        clickThroughWindow(w.window, *w.cutout.detailedEdgesButton());
        EXPECT_EQ(w.runRequests, requests);
    }
    Window next;
    expectStyle(next, true);
}

// A photo still decoding when montage mode ends never replaces the photo.
TEST(ToolPanel, ABackdropArrivingAfterMontageModeEndedIsDropped) {
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    Settings::setStandardForTesting(&settings);
    const auto restore = qScopeGuard([] { Settings::setStandardForTesting(nullptr); });
    QImage yellow(40, 30, QImage::Format_RGB32);
    yellow.fill(Qt::yellow);
    const QString path = dir.filePath(QStringLiteral("beach.png"));
    ASSERT_TRUE(yellow.save(path));
    const QStringList builtIn = SettingsKeys::PhotomontageImages.defaultValue.toStringList();
    settings.setValue(SettingsKeys::PhotomontageImages.name, builtIn + QStringList{path});

    Window w;
    w.panel.toggleMontageSection();
    w.panel.montageSection()->openRecentPhoto(int(builtIn.size()));
    w.panel.showCutoutSection();
    backgroundPool().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.canvas.imageView()->image().size(), w.photo.size());
}

} // namespace tessivo
