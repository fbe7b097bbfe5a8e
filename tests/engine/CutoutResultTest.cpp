#include "CutoutEngine.h"
#include "CutoutRunner.h"
#include "MarkedAreas.h"

#include "ImageOpenCV.h"
#include "TestImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QTest>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace tessivo {

namespace {

constexpr QSize kSceneSize(1200, 900);

// The disc scene's marks, plus thin strokes that go against what the colours
// say: a keep stroke over the background and a remove stroke across the
// subject, finer than the reduced copy's pixels, and a keep and a remove arc
// hugging the subject's outline on its wrong side, where the tiles decide.
QImage marksAgainstTheColours(int pen) {
    QImage marks = TestImages::discSceneMarks(kSceneSize);
    QPainter painter(&marks);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(kSceneSize.width() / 2.0, kSceneSize.height() / 2.0);
    const double radius = 0.3 * kSceneSize.height();
    const auto arc = [&](double r, int startDegrees) {
        painter.drawArc(QRectF(centre - QPointF(r, r), QSizeF(2 * r, 2 * r)), startDegrees * 16,
                        50 * 16);
    };
    painter.setPen(QPen(QColor(0, 204, 0), pen, Qt::SolidLine, Qt::FlatCap));
    arc(radius + 2 + pen / 2.0, 110);
    painter.setPen(QPen(QColor(204, 0, 0), pen, Qt::SolidLine, Qt::FlatCap));
    arc(radius - 2 - pen / 2.0, 290);
    QPainterPath keep(QPointF(150, 200));
    keep.cubicTo(QPointF(220, 150), QPointF(260, 260), QPointF(330, 210));
    painter.setPen(QPen(QColor(0, 204, 0), pen, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(keep);
    QPainterPath remove(QPointF(560, 320));
    remove.cubicTo(QPointF(600, 380), QPointF(640, 330), QPointF(660, 400));
    painter.setPen(QPen(QColor(204, 0, 0), pen, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(remove);
    return marks;
}

struct Outcome {
    QImage cutout;
    bool tiled = false;
};

struct Settings {
    double quality = 0;
    double edgeBlur = CutoutEngine::kDefaultEdgeBlurRadius;
    bool cleanEdges = true;
};

void apply(CutoutRunner& runner, const Settings& settings) {
    runner.engine()->setFirstPassQuality(settings.quality);
    runner.engine()->setEdgeBlurRadius(settings.edgeBlur);
    runner.engine()->setCleansEdgeColours(settings.cleanEdges);
}

// Runs one cut-out to its end and returns its final picture.
Outcome run(CutoutRunner& runner, const QImage& photo, const QImage& marks) {
    Outcome outcome;
    QImage first;
    bool done = false;
    const auto firstConnection = QObject::connect(&runner, &CutoutRunner::firstCutoutReady,
                                                  [&](const QImage& image) { first = image; });
    const auto finishConnection = QObject::connect(&runner, &CutoutRunner::finished,
                                                   [&](bool secondPass, const QImage& image) {
                                                       outcome.tiled = secondPass;
                                                       outcome.cutout = secondPass ? image : first;
                                                       done = true;
                                                   });
    runner.startRun(photo, marks);
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 180000));
    QObject::disconnect(firstConnection);
    QObject::disconnect(finishConnection);
    return outcome;
}

// The runner's answer to a change of the edge settings.
QImage reblurred(CutoutRunner& runner) {
    QImage answer;
    bool done = false;
    const auto connection =
        QObject::connect(&runner, &CutoutRunner::reblurred, [&](const QImage& image) {
            answer = image;
            done = true;
        });
    runner.requestReblur();
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 180000));
    QObject::disconnect(connection);
    return answer;
}

cv::Mat alphaOf(const QImage& cutout) {
    const QImage straight = cutout.convertToFormat(QImage::Format_RGBA8888);
    cv::Mat alpha(straight.height(), straight.width(), CV_8UC1);
    for (int y = 0; y < straight.height(); ++y)
        for (int x = 0; x < straight.width(); ++x)
            alpha.at<uchar>(y, x) = straight.constScanLine(y)[4 * x + 3];
    return alpha;
}

// Marked pixels farther than `reach` from the other kind's marks that the
// cut-out gets wrong.
int disobeyedPixels(const QImage& cutout, const QImage& marks, double reach) {
    const MarkedAreas areas = markedAreas(marks);
    const cv::Mat alpha = alphaOf(cutout);
    cv::Mat toKeep, toRemove;
    cv::distanceTransform(areas.keep == 0, toKeep, cv::DIST_L2, cv::DIST_MASK_5);
    cv::distanceTransform(areas.remove == 0, toRemove, cv::DIST_L2, cv::DIST_MASK_5);
    const cv::Mat keptWrongly = areas.remove & (alpha >= 128) & (toKeep > reach);
    const cv::Mat removedWrongly = areas.keep & (alpha < 128) & (toRemove > reach);
    return cv::countNonZero(keptWrongly) + cv::countNonZero(removedWrongly);
}

struct MarksCase {
    const char* name;
    int pen;
    Settings settings;
    bool tiled;
};

void PrintTo(const MarksCase& c, std::ostream* os) {
    *os << c.name;
}

class MarksObeyed : public ::testing::TestWithParam<MarksCase> {};

// Whatever the colours say, a marked pixel ends the way it was marked, in
// the first pass and in every tile of the second.
TEST_P(MarksObeyed, AtEveryQualityAndEdgeSetting) {
    const MarksCase& c = GetParam();
    const QImage photo = TestImages::discScene(kSceneSize);
    const QImage marks = marksAgainstTheColours(c.pen);
    CutoutRunner runner;
    apply(runner, c.settings);
    const Outcome outcome = run(runner, photo, marks);
    ASSERT_EQ(outcome.cutout.size(), kSceneSize);
    EXPECT_EQ(outcome.tiled, c.tiled);
    EXPECT_EQ(disobeyedPixels(outcome.cutout, marks, c.settings.edgeBlur), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cutout, MarksObeyed,
    ::testing::Values(MarksCase{"thin_strokes_tiled", 2, {0, 4, true}, true},
                      MarksCase{"wide_strokes_tiled", 8, {0, 4, true}, true},
                      MarksCase{"tiled_without_edge_cleaning", 3, {0, 4, false}, true},
                      MarksCase{"tiled_with_wide_blur", 8, {0, 8, true}, true},
                      MarksCase{"one_pass_at_full_size", 3, {2, 4, true}, false},
                      MarksCase{"one_pass_unblurred", 2, {2, 0, false}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The largest alpha difference of two cut-outs, and the pixels kept by one only.
struct Difference {
    int alpha = 0;
    int flipped = 0;
};

Difference differenceOf(const QImage& a, const QImage& b) {
    const cv::Mat alphaA = alphaOf(a), alphaB = alphaOf(b);
    if (alphaA.size() != alphaB.size())
        return {255, int(alphaA.total())};
    cv::Mat difference;
    cv::absdiff(alphaA, alphaB, difference);
    double worst = 0;
    cv::minMaxLoc(difference, nullptr, &worst);
    return {int(worst), cv::countNonZero((alphaA >= 128) != (alphaB >= 128))};
}

using Path = std::function<QImage(CutoutRunner&, const QImage& photo, const QImage& marks)>;

struct PathCase {
    const char* name;
    double quality;
    Path path;
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

QImage otherMarks() {
    return TestImages::discSceneMarks(kSceneSize).mirrored(true, false);
}

// Another cut-out first, as after an undo then a redo.
QImage afterAnotherRun(CutoutRunner& runner, const QImage& photo, const QImage& marks) {
    run(runner, photo, otherMarks());
    return run(runner, photo, marks).cutout;
}

QImage afterAQualityChangeAndBack(CutoutRunner& runner, const QImage& photo, const QImage& marks) {
    const double quality = runner.engine()->firstPassQuality();
    run(runner, photo, marks);
    runner.engine()->setFirstPassQuality(quality + 1);
    run(runner, photo, marks);
    runner.engine()->setFirstPassQuality(quality);
    return run(runner, photo, marks).cutout;
}

QImage afterEdgeChangesAndBack(CutoutRunner& runner, const QImage& photo, const QImage& marks) {
    run(runner, photo, marks);
    runner.engine()->setEdgeBlurRadius(9);
    runner.engine()->setCleansEdgeColours(false);
    reblurred(runner);
    runner.engine()->setEdgeBlurRadius(CutoutEngine::kDefaultEdgeBlurRadius);
    runner.engine()->setCleansEdgeColours(true);
    return reblurred(runner);
}

class SameCutout : public ::testing::TestWithParam<PathCase> {};

// A cut-out depends on the photo, the marks and the settings alone.
TEST_P(SameCutout, WhicheverPathLedToIt) {
    const PathCase& c = GetParam();
    const QImage photo = TestImages::discScene(kSceneSize);
    const QImage marks = marksAgainstTheColours(3);
    CutoutRunner fresh;
    fresh.engine()->setFirstPassQuality(c.quality);
    const QImage expected = run(fresh, photo, marks).cutout;
    CutoutRunner runner;
    runner.engine()->setFirstPassQuality(c.quality);
    const Difference difference = differenceOf(c.path(runner, photo, marks), expected);
    EXPECT_EQ(difference.flipped, 0);
    EXPECT_LE(difference.alpha, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cutout, SameCutout,
    ::testing::Values(PathCase{"tiled_after_another_run", 0, afterAnotherRun},
                      PathCase{"tiled_after_a_quality_change", 0, afterAQualityChangeAndBack},
                      PathCase{"tiled_after_edge_changes", 0, afterEdgeChangesAndBack},
                      PathCase{"one_pass_after_another_run", 2, afterAnotherRun},
                      PathCase{"one_pass_after_edge_changes", 2, afterEdgeChangesAndBack}),
    [](const auto& info) { return std::string(info.param.name); });

// A saved cut-out, as read back: the subject opaque, with a black patch as
// dark as the nothing under its transparent surround.
QImage savedCutout(const QSize& size) {
    QImage subject;
    QImage cutout = TestImages::discScene(size, &subject).convertToFormat(QImage::Format_RGBA8888);
    {
        QPainter painter(&cutout);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QPointF(size.width() * 0.5, size.height() * 0.62), size.height() * 0.08,
                            size.height() * 0.08);
    }
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (subject.constScanLine(y)[x] != 0)
                cutout.setPixelColor(x, y, Qt::transparent);
    return cutout.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

QImage strokeMarks(const QSize& size, const QColor& colour, const QLineF& line) {
    QImage marks(size, QImage::Format_RGBA8888_Premultiplied);
    marks.fill(Qt::transparent);
    QPainter painter(&marks);
    painter.setPen(QPen(colour, 12, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(line);
    return marks;
}

struct ReEditCase {
    const char* name;
    QSize size;
};

void PrintTo(const ReEditCase& c, std::ostream* os) {
    *os << c.name;
}

class ReEditedCutout : public ::testing::TestWithParam<ReEditCase> {};

// A photo with transparency is an earlier cut-out: one keep stroke on it
// keeps what it kept, and a remove stroke takes away only what it covers.
TEST_P(ReEditedCutout, StartsFromItsOwnAlpha) {
    const QSize size = GetParam().size;
    const QImage earlier = savedCutout(size);
    const cv::Mat wasKept = alphaOf(earlier) >= 128;
    const double width = size.width(), height = size.height();
    CutoutRunner runner;

    const QLineF insideTheSubject(width * 0.45, height * 0.5, width * 0.55, height * 0.5);
    const QImage kept =
        run(runner, earlier, strokeMarks(size, QColor(0, 204, 0), insideTheSubject)).cutout;
    const cv::Mat nowKept = alphaOf(kept) >= 128;
    EXPECT_GE(cv::countNonZero(nowKept & wasKept), 0.95 * cv::countNonZero(wasKept));
    EXPECT_LE(cv::countNonZero(nowKept & ~wasKept), 0.02 * cv::countNonZero(wasKept));

    // Without marks to refine it with, it stands exactly as it was.
    const QImage unmarked = run(runner, earlier, strokeMarks(size, Qt::transparent, {})).cutout;
    EXPECT_EQ(cv::countNonZero(alphaOf(unmarked) != alphaOf(earlier)), 0);

    const QLineF acrossItsEdge(width * 0.5, height * 0.15, width * 0.5, height * 0.3);
    const QImage marks = strokeMarks(size, QColor(204, 0, 0), acrossItsEdge);
    const QImage trimmed = run(runner, earlier, marks).cutout;
    EXPECT_EQ(disobeyedPixels(trimmed, marks, CutoutEngine::kDefaultEdgeBlurRadius), 0);
    EXPECT_GE(cv::countNonZero((alphaOf(trimmed) >= 128) & wasKept),
              0.95 * cv::countNonZero(wasKept));
}

INSTANTIATE_TEST_SUITE_P(Cutout, ReEditedCutout,
                         ::testing::Values(ReEditCase{"one_pass", QSize(400, 300)},
                                           ReEditCase{"tiled", kSceneSize}),
                         [](const auto& info) { return std::string(info.param.name); });

// Strokes a new user draws on the astronaut sample: keep over the face, the
// suit and the helmet in her arm, remove over the flag, the wall and the
// shuttle.
QImage astronautMarks(const QSize& size) {
    QImage marks(size, QImage::Format_RGBA8888_Premultiplied);
    marks.fill(Qt::transparent);
    QPainter painter(&marks);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto stroke = [&](const QColor& colour, const QPolygonF& points) {
        painter.setPen(QPen(colour, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(points);
    };
    const QColor keep(0, 204, 0), remove(204, 0, 0);
    stroke(keep, {{215, 70}, {225, 120}, {222, 160}});
    stroke(keep, {{120, 330}, {200, 300}, {260, 420}, {170, 470}});
    stroke(keep, {{340, 430}, {390, 410}, {440, 440}});
    stroke(remove, {{30, 60}, {50, 200}, {20, 330}});
    stroke(remove, {{330, 40}, {340, 150}, {320, 230}});
    stroke(remove, {{395, 90}, {400, 200}, {470, 280}});
    return marks;
}

// Whatever the quality, a helmet carrying a keep stroke is kept whole, not
// as a smudge along the stroke.
TEST(AstronautSample, KeepsTheHelmetAtEveryQuality) {
    const QImage photo(QStringLiteral(TESSIVO_EXAMPLES_DIR "/Photo_2.jpg"));
    ASSERT_FALSE(photo.isNull());
    const QImage marks = astronautMarks(photo.size());
    // Well inside the helmet's dark shell.
    cv::Mat helmet = cv::Mat::zeros(photo.height(), photo.width(), CV_8UC1);
    cv::circle(helmet, {395, 450}, 70, cv::Scalar(255), cv::FILLED);
    for (const double quality : {0.0, 0.5, 1.0, 2.0}) {
        CutoutRunner runner;
        runner.engine()->setFirstPassQuality(quality);
        const cv::Mat kept = alphaOf(run(runner, inWorkingFormat(photo), marks).cutout) >= 128;
        EXPECT_GE(cv::countNonZero(kept & helmet), 0.95 * cv::countNonZero(helmet))
            << "quality " << quality;
    }
}

} // namespace

} // namespace tessivo
