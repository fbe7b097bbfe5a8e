// Times a cut-out run of the engine against plain GrabCut on an enlarged
// sample photo and prints the figures: a table, then one JSON line.

#include "BenchMeasure.h"
#include "BenchScene.h"
#include "CutoutEngine.h"
#include "CutoutRunner.h"
#include "DevelopmentSet.h"
#include "GrabCutCore.h"
#include "GrabCutSegmenter.h"
#include "ImageFileIO.h"
#include "ImageOpenCV.h"
#include "MaskSmoothing.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPolygonF>
#include <QTimer>
#include <QTransform>

#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc/edge_filter.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <vector>

using namespace tessivo;

namespace {

// Measurements that take seconds are repeated; the median resists other load.
constexpr int kRepeats = 3;
// Decimal megabytes, used for every memory figure here, so a limit of 1500 MB means 1.5e9 bytes.
constexpr double kMegabyte = 1e6;
// Well beyond the band that enlarging the first-pass mask leaves undecided.
constexpr double kFarFromOutline = 16.0;

// The settings of one bench run. Quality and edge blur start from the engine's own constants, so a
// run without flags times the engine at its defaults.
struct Options {
    double megapixels = 12.0;
    // Never empty once parseOptions has succeeded; without --photo it holds the default sample.
    QString photoPath;
    // Leaves fullRes, iou and both full-resolution comparisons empty, so their verdicts read
    // "n/a".
    bool skipFull = false;
    // Skips every baseline, so the overall peak then holds no GrabCut or guided-filter memory. The
    // edge-blur change is still timed, as that is engine work.
    bool engineOnly = false;
    // Wins over core when both are set, because main tests it first.
    bool developmentSet = false;
    bool core = false;
    double quality = CutoutEngine::kDefaultFirstPassQuality;
    double edgeBlur = CutoutEngine::kDefaultEdgeBlurRadius;
    bool detailedEdges = false;
};

// Everything measured on one photo. An empty optional means the measurement was not made or did
// not apply, which the report shows as "-", "n/a" or null. The plain numbers start at 0 and are
// filled by runEngine, timeEdgeBlur and the callers of measure.
struct Figures {
    QSize size;
    QSize reducedSize;
    int tiles = 0;
    int edgeTiles = 0;
    bool hadSecondPass = false;
    double engineFirst = 0;
    double engineFinal = 0;
    // Read after the peak is reset and before the run starts, so it is the level the engine's peak
    // grows from.
    double rssBeforeRunMb = 0;
    double enginePeakMb = 0;
    // Filled by main alone, since it needs the peak from before the reset as well as the one after
    // the baselines.
    double overallPeakMb = 0;
    // Stays 0 in the development set, where measure repeats the engine run in place of timing the
    // edge blur.
    double edgeBlurChange = 0;
    double edgeBlurFilterOnly = 0;
    std::optional<double> bareReduced;
    std::optional<double> fullRes;
    std::optional<double> literalFilter;
    std::optional<double> iou;
    // A fraction from 0 to 1 of the differing pixels, not of the whole photo. Empty when the two
    // cut-outs agree everywhere, as there is nothing to divide by.
    std::optional<double> farDisagreement;
    std::optional<double> engineTruthIoU;
    std::optional<double> fullTruthIoU;
};

// A photo to time, with its true subject (255) when known.
struct BenchPhoto {
    QString name;
    Scene scene;
    // Same size as the photo, 0 or 255 per pixel. An empty matrix stands for an unknown subject
    // and switches off the comparisons with the truth.
    cv::Mat truth;
};

// ---- measuring ----

double secondsOf(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e9;
}

// `prepare` runs before each measurement, off the clock.
double medianSeconds(
    const std::function<void()>& work, int repeats = kRepeats,
    const std::function<void()>& prepare = [] {}) {
    // Work that changes its input needs `prepare` to restore it: cv::grabCut overwrites its
    // labels, so without a fresh copy the second repeat would start from the first one's answer.
    // With one repeat the result is that single time.
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        prepare();
        times.push_back(secondsOf(work));
    }
    return median(times);
}

// A /proc/self/status figure in megabytes; 0 when absent.
double statusMb(const QByteArray& key) {
    // The kernel's "kB" are units of 1024 bytes, so 1464844 kB becomes 1464844 * 1024 / 1e6, or
    // about 1500.0 MB.
    return double(ownStatusKB(key)) * 1024.0 / kMegabyte;
}

// ---- the engine ----

class RunClock : public QObject {
public:
    // Must be built before the run starts, or an early signal would be missed. Passing `this` as
    // the context ties both connections to the clock's lifetime, so neither lambda can run on a
    // destroyed clock.
    explicit RunClock(CutoutRunner& runner) {
        connect(&runner, &CutoutRunner::firstCutoutReady, this,
                [this] { firstSeconds = elapsed(); });
        connect(&runner, &CutoutRunner::finished, this, [this](bool hadSecondPass) {
            // The time is taken before /proc is read, so reading the memory figure does not count
            // towards the run.
            finalSeconds = elapsed();
            secondPass = hadSecondPass;
            // Read while the final image is still alive, as it is in a real run.
            peakMb = statusMb("VmHWM");
            // Ends the exec() that runEngine is blocked in; without it the bench would wait for
            // ever after the run.
            QCoreApplication::quit();
        });
    }
    // Both times are measured from this call, so it belongs directly before startRun.
    void start() { _clock.start(); }

    // Seconds from start() to the first cut-out, not to be added to finalSeconds, which counts
    // from the same moment.
    double firstSeconds = 0;
    double finalSeconds = 0;
    bool secondPass = false;
    double peakMb = 0;

private:
    double elapsed() const { return double(_clock.nsecsElapsed()) / 1e9; }
    QElapsedTimer _clock;
};

// Returns the peak before the run, which the reset hides from VmHWM.
double runEngine(CutoutRunner& runner, const Scene& scene, const Options& options,
                 Figures& figures) {
    // The settings go in before the run is queued, so the first pass already uses them.
    runner.engine()->setFirstPassQuality(options.quality);
    runner.engine()->setEdgeBlurRadius(options.edgeBlur);
    runner.engine()->setDetailedEdges(options.detailedEdges);
    // Has to be read before the reset below, which drops the high-water mark to the current level.
    // main later takes the larger of this value and the final peak.
    const double peakBefore = statusMb("VmHWM");
    if (!resetPeakMemory())
        std::fprintf(stderr, "warning: cannot reset VmHWM; engine peak includes scene setup\n");
    figures.rssBeforeRunMb = statusMb("VmRSS");

    // Disconnected when it goes, after the run.
    RunClock clock(runner);
    // Queued so that the run starts inside the event loop. A quit() issued before exec() has no
    // effect, so a run that finished too early would leave the loop running. Capturing by
    // reference works because this function does not return until exec() does.
    QTimer::singleShot(0, &runner, [&] {
        clock.start();
        runner.startRun(scene.photo, scene.marks);
    });
    // Blocks until the finished signal reaches the clock; the figures below are complete only
    // after that.
    QCoreApplication::exec();

    // The sizes and tile counts describe the engine's latest run, so they are copied before
    // anything else uses the engine.
    const CutoutEngine& manager = *runner.engine();
    figures.engineFirst = clock.firstSeconds;
    figures.engineFinal = clock.finalSeconds;
    figures.hadSecondPass = clock.secondPass;
    figures.enginePeakMb = clock.peakMb;
    figures.reducedSize = manager.reducedSize();
    figures.tiles = manager.lastTileCount();
    figures.edgeTiles = manager.lastEdgeTileCount();
    return peakBefore;
}

// The final mask of a run: the second pass's when there was one, else the first pass's. Its size
// is not promised to be the photo's, so measure and timeFullResolution check it before comparing
// pixels.
QImage engineMask(const CutoutEngine& manager) {
    const QImage second = manager.secondPassMask();
    return second.isNull() ? manager.firstPassMask() : second;
}

// Times the edge blur twice over: the whole path from setting the radius to getting the blurred
// picture, then the mask smoothing alone. The difference between the two is the cost of everything
// but the feathering. Needs an engine that has finished a run.
void timeEdgeBlur(CutoutEngine& manager, const Options& options, Figures& figures) {
    // Fetched once, outside the timed work, so that only the smoothing is measured below.
    const QImage mask = engineMask(manager);
    figures.edgeBlurChange = medianSeconds([&] {
        manager.setEdgeBlurRadius(options.edgeBlur);
        const QImage blurred = manager.blurredSecondPass();
        Q_UNUSED(blurred);
    });
    figures.edgeBlurFilterOnly = medianSeconds([&] {
        const QImage smoothed = manager.smoothedMask(mask);
        Q_UNUSED(smoothed);
    });
}

// ---- the baselines ----

struct GrabCutTiming {
    double seconds = 0;
    // The result of the last repeat, one GrabCut label per pixel; timeFullResolution compares it
    // with the engine's mask.
    cv::Mat labels;
};

// Times only cv::grabCut, on the labels the engine would read from `marks`.
std::optional<GrabCutTiming> timeGrabCut(const QImage& image, const QImage& marks, int repeats) {
    // Used only to turn the strokes into labels; its own segmentation is not run.
    GrabCutSegmenter reader;
    const cv::Mat initial = reader.labelsFromMarks(marks);
    const cv::Mat rgb = CVMat3(image);
    // cv::grabCut needs a label for each pixel, so marks that give no labels or another size yield
    // no timing, and the figure stays empty.
    if (initial.empty() || initial.size() != rgb.size())
        return std::nullopt;
    GrabCutTiming timing;
    // Shared by the repeats without carrying anything over: GC_INIT_WITH_MASK learns both colour
    // models afresh from the labels on each call.
    cv::Mat bgModel, fgModel;
    timing.seconds = medianSeconds(
        [&] {
            cv::grabCut(rgb, timing.labels, cv::Rect(), bgModel, fgModel,
                        GrabCutSegmenter::kIterationCount, cv::GC_INIT_WITH_MASK);
        },
        repeats, [&] { timing.labels = initial.clone(); });
    return timing;
}

// The engine keeps its first-pass limit to itself; this follows its budget
// (0.25 + 0.75 * quality megapixels) and is checked against reducedSize().
int32_t firstPassLimit(const QSize& size, double quality) {
    // Returns the longer side of the reduced copy. For 4000x3000 at quality 0 the budget is 0.25
    // megapixels, the scale sqrt(0.25 / 12) = 0.1443, and the limit 577; at quality 1 the budget
    // is 1 megapixel and the limit 1154.
    const double longer = std::max(size.width(), size.height());
    const double budget = 0.75 * std::max(0.0, quality) + 0.25;
    const double scale = std::sqrt(budget / (double(size.width()) * size.height() / 1e6));
    // Never enlarges: a 400x250 photo holds 0.1 megapixels, which gives a scale of 1.58, and the
    // limit stays at 400. The cast rounds down, which keeps the copy within the budget.
    return int32_t(std::min(scale * longer, longer));
}

// The baseline for the first cut-out: GrabCut alone on a photo reduced as the engine reduces it.
// Making the copy is not timed. Must follow runEngine, whose reducedSize it checks against; a
// mismatch only warns, and the timing is still taken.
void timeBareReduced(const Scene& scene, const Options& options, Figures& figures) {
    const QImage reduced =
        resizedToMaxLength(scene.photo, firstPassLimit(scene.photo.size(), options.quality));
    if (reduced.size() != figures.reducedSize)
        std::fprintf(stderr, "warning: reduced copy %dx%d differs from the engine's %dx%d\n",
                     reduced.width(), reduced.height(), figures.reducedSize.width(),
                     figures.reducedSize.height());
    // Resized to the exact size of the reduced photo, as timeGrabCut rejects any other. Without
    // interpolation the strokes keep their pure colours instead of blending with the transparent
    // surroundings.
    const QImage reducedMarks =
        resizeImageToSize(scene.marks, QSizeF(reduced.size()), ImageInterpolationNone);
    if (const auto timing = timeGrabCut(reduced, reducedMarks, kRepeats))
        figures.bareReduced = timing->seconds;
}

// Distance in pixels from each pixel to the nearest one on the other side of the outline, for a
// mask of 0 and 255. distanceTransform measures to the nearest zero pixel, so `inside` is 0
// outside the subject and `outside` is 0 within it. The maximum therefore picks the one that
// applies: 3 and 0 give 3.
cv::Mat outlineDistance(const cv::Mat& subject) {
    cv::Mat inside, outside;
    cv::distanceTransform(subject, inside, cv::DIST_L2, 3);
    cv::distanceTransform(~subject, outside, cv::DIST_L2, 3);
    return cv::max(inside, outside);
}

// Intersection over union of two masks of equal size: 80 shared pixels out of 100 set in either
// give 0.8. Two empty masks count as full agreement, which also avoids dividing by zero.
double iouOf(const cv::Mat& a, const cv::Mat& b) {
    const double either = cv::countNonZero(a | b);
    return either > 0 ? cv::countNonZero(a & b) / either : 1.0;
}

// Certain and probable foreground both count as subject. The comparisons give 0 or 255, the form
// iouOf and outlineDistance work on.
cv::Mat labelsSubject(const cv::Mat& labels) {
    return (labels == cv::GC_FGD) | (labels == cv::GC_PR_FGD);
}

// The engine's mask is dark where the subject is, so the test is reversed: 127 becomes 255
// (subject) and 128 becomes 0.
cv::Mat maskSubject(const QImage& mask) {
    return CVMat1(mask) < 128;
}

// Besides the IoU, the share of disagreement far from the engine's outline:
// there the second pass never looks, so only the first pass decided.
void compareSubjects(const QImage& mask, const cv::Mat& labels, Figures& figures) {
    const cv::Mat engineSubject = maskSubject(mask);
    const cv::Mat fullSubject = labelsSubject(labels);
    // Pixels that exactly one of the two cut-outs keeps. Together with the shared ones they make
    // up the union, so the IoU needs no second pass over the masks: 980 shared and 20 differing
    // give 980 / 1000 = 0.98, which just meets the target.
    const cv::Mat disagree = engineSubject ^ fullSubject;
    const double both = cv::countNonZero(engineSubject & fullSubject);
    const double differing = cv::countNonZero(disagree);
    figures.iou = both + differing > 0 ? both / (both + differing) : 1.0;
    // Two identical cut-outs have no disagreement to divide up, so the share stays empty and its
    // line is left out of the report.
    if (differing > 0)
        figures.farDisagreement =
            cv::countNonZero(disagree & (outlineDistance(engineSubject) > kFarFromOutline)) /
            differing;
}

// The baseline for the final cut-out, and the source of both full-resolution comparisons. The one
// timed run also supplies the labels, so the slow work is not done again to judge quality.
void timeFullResolution(const BenchPhoto& photo, const QImage& mask, Figures& figures) {
    // Minutes at 12 megapixels: once is all a bench run can afford.
    const auto timing = timeGrabCut(photo.scene.photo, photo.scene.marks, 1);
    if (!timing)
        return;
    figures.fullRes = timing->seconds;
    // Pixels can be compared only at equal size; with any other mask the timing is kept and the
    // IoU stays empty.
    if (!mask.isNull() && mask.size() == photo.scene.photo.size())
        compareSubjects(mask, timing->labels, figures);
    // Compared with the truth directly, so it does not depend on the engine having produced a
    // usable mask.
    if (!photo.truth.empty())
        figures.fullTruthIoU = iouOf(labelsSubject(timing->labels), photo.truth);
}

// The feathering written the plain way: every channel of the RGBX mask,
// over the whole image.
void timeLiteralFilter(const Scene& scene, const QImage& mask, const Options& options,
                       Figures& figures) {
    // The filter takes a whole radius, so 0.9 is cut to 0 and counts as no blur. The figure then
    // stays empty and the edge-blur verdict reads "n/a".
    if (mask.isNull() || int(options.edgeBlur) <= 0)
        return;
    // All four channels are kept on purpose, as the report names this baseline a 4-channel filter.
    // Conversions stay outside the timed work.
    const cv::Mat source = CVMat(mask);
    const cv::Mat guide = CVMat3(scene.photo);
    cv::Mat filtered;
    figures.literalFilter = medianSeconds([&] {
        cv::ximgproc::guidedFilter(guide, source, filtered, int(options.edgeBlur), kEdgeBlurEps,
                                   -1);
    });
}

// ---- the report ----

std::optional<double> ratio(std::optional<double> numerator, std::optional<double> denominator) {
    // A missing operand or a divisor that is not positive gives no ratio, so a skipped baseline
    // ends as "n/a" rather than as a pass or a fail.
    if (!numerator || !denominator || *denominator <= 0)
        return std::nullopt;
    return *numerator / *denominator;
}

// One measured value and the target it is held against. The two flags choose among <=, <, >= and
// >.
struct Check {
    std::optional<double> value;
    double limit;
    bool atMost; // pass when value <= limit (else value >= limit)
    bool strict; // pass needs strict inequality
};

// evaluate fills this by position, so the order of the members must match the order of its rows.
struct Checks {
    Check firstCutout;
    Check finalSpeedup;
    Check iou;
    Check edgeBlur;
    Check memory;
};

// Equality passes unless the check is strict: a first cut-out ratio of exactly 1.5 passes, while a
// peak of exactly 1500 MB fails. A check without a value is "n/a".
const char* verdict(const Check& check) {
    if (!check.value)
        return "n/a";
    const double v = *check.value;
    const bool pass = check.atMost ? (check.strict ? v < check.limit : v <= check.limit)
                                   : (check.strict ? v > check.limit : v >= check.limit);
    return pass ? "PASS" : "FAIL";
}

Checks evaluate(const Figures& f, const Options& options) {
    // The memory target is stated for 24-megapixel photos only.
    const bool memoryApplies = options.megapixels >= 24.0;
    // In the order of the members of Checks. The second ratio is turned round to give a speed-up:
    // 200 s for full GrabCut against 16 s for the engine is 12.5, above the 10 asked for. The
    // others divide the engine by its baseline, so smaller is better.
    return {
        {ratio(f.engineFirst, f.bareReduced), 1.5, true, false},
        {ratio(f.fullRes, f.engineFinal), 10.0, false, false},
        {f.iou, 0.98, false, false},
        {ratio(f.edgeBlurChange, f.literalFilter), 0.15, true, false},
        {memoryApplies ? std::optional(f.enginePeakMb) : std::nullopt, 1500.0, true, true},
    };
}

// Formats a figure for a table cell, or "-" when there is none. The scale is applied before
// rounding, so 0.1234 with a scale of 100, one decimal and " %" becomes "12.3 %". Plain doubles
// convert to a filled optional and so print even when 0.
QString number(std::optional<double> value, int decimals, const char* unit = "",
               double scale = 1.0) {
    if (!value)
        return QStringLiteral("-");
    return QString::number(*value * scale, 'f', decimals) + QLatin1String(unit);
}

// The header and the rows share this one format, which keeps the columns aligned. The widths are
// minimums: a longer text is not cut but pushes the rest of its row to the right.
void printRow(const QString& measure, const QString& engine, const QString& baseline,
              const QString& ratioText, const QString& target, const char* result) {
    std::printf("%-22s %-12s %-32s %-16s %-22s %s\n", qPrintable(measure), qPrintable(engine),
                qPrintable(baseline), qPrintable(ratioText), qPrintable(target), result);
}

// The target texts are written out here apart from the limits in evaluate, so a changed limit has
// to be changed in both places.
void printTable(const Figures& f, const Checks& c) {
    printRow("measure", "engine", "baseline", "ratio", "target", "verdict");
    printRow("first cut-out", number(f.engineFirst, 3, " s"),
             number(f.bareReduced, 3, " s bare reduced grabCut"),
             number(c.firstCutout.value, 2, " x"), "<= 1.5 x", verdict(c.firstCutout));
    printRow("final cut-out", number(f.engineFinal, 3, " s"),
             number(f.fullRes, 1, " s full-res grabCut"),
             number(c.finalSpeedup.value, 1, " x faster"), ">= 10 x faster",
             verdict(c.finalSpeedup));
    printRow("edge-blur change", number(f.edgeBlurChange, 3, " s"),
             number(f.literalFilter, 3, " s 4-ch guided filter"),
             number(c.edgeBlur.value, 1, " %", 100), "<= 15 %", verdict(c.edgeBlur));
    printRow("IoU vs full-res", "", "", number(f.iou, 4), ">= 0.98", verdict(c.iou));
    printRow("peak memory", number(f.enginePeakMb, 0, " MB"),
             number(f.overallPeakMb, 0, " MB overall"), "", "< 1500 MB at 24 MP",
             verdict(c.memory));
}

void printDetails(const Figures& f) {
    // The time printed for the second pass is the span between the two cut-outs, as both are
    // counted from the start of the run.
    std::printf("\nfirst pass on %dx%d; second pass: %s, %d tiles, %d edge tiles, %.3f s\n",
                f.reducedSize.width(), f.reducedSize.height(), f.hadSecondPass ? "yes" : "no",
                f.tiles, f.edgeTiles, f.engineFinal - f.engineFirst);
    std::printf("edge-blur change: %.3f s whole (feathering alone %.3f s)\n", f.edgeBlurChange,
                f.edgeBlurFilterOnly);
    if (f.farDisagreement)
        std::printf("IoU: %.1f %% of the disagreeing pixels lie over %g px from the engine's "
                    "outline\n",
                    *f.farDisagreement * 100, kFarFromOutline);
    std::printf("memory: %.0f MB resident before the run, %.0f MB engine peak, %.0f MB overall "
                "peak (1 MB = 10^6 bytes)\n",
                f.rssBeforeRunMb, f.enginePeakMb, f.overallPeakMb);
}

// Writes a missing figure as null, so its key is present in the JSON whether or not it was
// measured.
QJsonValue jsonValue(std::optional<double> value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Expects two entries in `loads`, the start and the end of the bench; value() gives an empty
// string for one that is not there.
void printJson(const Figures& f, const Options& options, const Checks& c,
               const QStringList& loads) {
    QJsonObject json{
        {"photo", options.photoPath},
        {"megapixels", options.megapixels},
        {"width", f.size.width()},
        {"height", f.size.height()},
        {"quality", options.quality},
        {"edge_blur", options.edgeBlur},
        {"reduced_width", f.reducedSize.width()},
        {"reduced_height", f.reducedSize.height()},
        {"second_pass", f.hadSecondPass},
        {"tiles", f.tiles},
        {"edge_tiles", f.edgeTiles},
        {"engine_first_s", f.engineFirst},
        {"engine_final_s", f.engineFinal},
        {"bare_reduced_grabcut_s", jsonValue(f.bareReduced)},
        {"full_grabcut_s", jsonValue(f.fullRes)},
        {"edge_blur_change_s", f.edgeBlurChange},
        {"edge_blur_feathering_s", f.edgeBlurFilterOnly},
        {"literal_guided_filter_s", jsonValue(f.literalFilter)},
        {"iou", jsonValue(f.iou)},
        {"iou_far_disagreement", jsonValue(f.farDisagreement)},
        {"rss_before_run_mb", f.rssBeforeRunMb},
        {"engine_peak_mb", f.enginePeakMb},
        {"overall_peak_mb", f.overallPeakMb},
        {"loadavg_start", loads.value(0)},
        {"loadavg_end", loads.value(1)},
        {"first_cutout_ratio", jsonValue(c.firstCutout.value)},
        {"final_speedup", jsonValue(c.finalSpeedup.value)},
        {"edge_blur_ratio", jsonValue(c.edgeBlur.value)},
        {"verdicts", QJsonObject{{"first_cutout", verdict(c.firstCutout)},
                                 {"final_speedup", verdict(c.finalSpeedup)},
                                 {"iou", verdict(c.iou)},
                                 {"edge_blur", verdict(c.edgeBlur)},
                                 {"memory_24mp", verdict(c.memory)}}},
    };
    // Compact output holds no line breaks, so the whole object stays on one line that a script can
    // pick out of the text.
    std::printf("%s\n", QJsonDocument(json).toJson(QJsonDocument::Compact).constData());
}

// ---- options ----

bool readNumber(const QCommandLineParser& parser, const QString& name, double minimum,
                double& out) {
    // An option that was not given leaves `out` at its default and counts as success.
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const double value = parser.value(name).toDouble(&ok);
    if (!ok || value < minimum) {
        std::fprintf(stderr, "--%s needs a number >= %g\n", qPrintable(name), minimum);
        return false;
    }
    out = value;
    return true;
}

// Returns nothing after printing the reason to stderr, and main then exits with code 2.
std::optional<Options> parseOptions(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the engine against plain GrabCut."));
    parser.addHelpOption();
    parser.addOptions({
        {"megapixels", "Size of the test photo (default 12).", "N"},
        {"photo", "Photo to enlarge (default: the sample astronaut, else the cat).", "PATH"},
        {"skip-full", "Skip the full-resolution GrabCut (and the IoU)."},
        {"engine-only", "Run only the engine (for the memory figure)."},
        {"development-set",
         "Time every photo of the development set instead, a row each (the generated scenes "
         "with their true masks, and the bundled samples)."},
        {"core",
         "Our GrabCut core against cv::grabCut at 0.25 MP on the same labels, then the first "
         "cut-out of 1 MP photos that are hard for GrabCut against a natural one."},
        {"quality", "First-pass quality (default 0).", "Q"},
        {"edge-blur", "Edge blur radius (default 4).", "R"},
        {"detailed-edges", "Matte the edge band from the photo's colours."},
    });
    // Handles --help and unknown options itself by printing a message and ending the process, so
    // the code below sees only a valid command line.
    parser.process(app);
    Options options;
    options.skipFull = parser.isSet("skip-full");
    options.engineOnly = parser.isSet("engine-only");
    options.developmentSet = parser.isSet("development-set");
    options.core = parser.isSet("core");
    options.detailedEdges = parser.isSet("detailed-edges");
    options.photoPath = parser.isSet("photo") ? parser.value("photo") : defaultSamplePhoto();
    // Stops at the first bad number, so one message is printed at a time.
    if (!readNumber(parser, "megapixels", 0.01, options.megapixels) ||
        !readNumber(parser, "quality", 0.0, options.quality) ||
        !readNumber(parser, "edge-blur", 0.0, options.edgeBlur))
        return std::nullopt;
    // Reached when no default sample was found or --photo was given an empty path. The test
    // applies in every mode.
    if (options.photoPath.isEmpty()) {
        std::fprintf(stderr, "no sample photo in %s or %s; pass --photo PATH\n",
                     TESSIVO_EXAMPLES_DIR, TESSIVO_SAMPLE_PHOTOS_DIR);
        return std::nullopt;
    }
    return options;
}

// The baselines that follow an engine run, with the slowest last. The guided filter is left out
// for the development set, whose rows have no edge-blur column.
void runBaselines(const BenchPhoto& photo, const QImage& mask, const Options& options,
                  Figures& figures) {
    if (!options.developmentSet)
        timeLiteralFilter(photo.scene, mask, options, figures);
    timeBareReduced(photo.scene, options, figures);
    if (!options.skipFull)
        timeFullResolution(photo, mask, figures);
}

// Runs of seconds are repeated, as the baselines are: the medians resist
// other load and, like the baselines', are not a cold start.
void repeatEngine(const BenchPhoto& photo, const Options& options, Figures& figures) {
    // Starts with the run measure has already made, so the loop below begins at 1 and adds two
    // more to reach kRepeats.
    std::vector<double> firsts{figures.engineFirst}, finals{figures.engineFinal};
    for (int i = 1; i < kRepeats; ++i) {
        // A new runner each time, so no repeat can profit from an engine that has already worked
        // on this photo.
        CutoutRunner runner;
        // A separate set of figures, so only the two times are replaced; the sizes, tile counts
        // and memory figures in `figures` remain those of the first run.
        Figures again;
        runEngine(runner, photo.scene, options, again);
        firsts.push_back(again.engineFirst);
        finals.push_back(again.engineFinal);
    }
    figures.engineFirst = median(firsts);
    figures.engineFinal = median(finals);
}

// Returns the peak memory before the engine's run.
double measure(const BenchPhoto& photo, const Options& options, Figures& figures) {
    figures.size = photo.scene.photo.size();
    CutoutRunner runner;
    const double peakBeforeRun = runEngine(runner, photo.scene, options, figures);
    // Taken before the edge blur is timed, so the comparisons use the mask as the run left it.
    const QImage mask = engineMask(*runner.engine());
    if (!photo.truth.empty() && mask.size() == photo.scene.photo.size())
        figures.engineTruthIoU = iouOf(maskSubject(mask), photo.truth);
    if (options.developmentSet)
        repeatEngine(photo, options, figures);
    else
        timeEdgeBlur(*runner.engine(), options, figures);
    if (!options.engineOnly)
        runBaselines(photo, mask, options, figures);
    return peakBeforeRun;
}

// ---- the development set ----

// Each generated scene with a handful of strokes per side, and each bundled
// sample photo with its strokes, enlarged to the size asked for.
std::vector<BenchPhoto> developmentPhotos(double megapixels) {
    // All the photos are built and held together before the first is timed, so their memory is
    // part of the resident size in every run.
    std::vector<BenchPhoto> photos;
    for (int i = 0; i < kSceneCount; ++i) {
        // The seeds come from the index, and so do those of the strokes, so a scene's number
        // identifies it from one run to the next.
        const GeneratedScene generated = makeScene(sceneSeed(i));
        BenchPhoto photo{
            QStringLiteral("scene %1").arg(i),
            enlargedScene(imageFromCVMat(generated.photo),
                          marksFor(generated, Style::Dense, marksSeed(i, Style::Dense)),
                          megapixels),
            {}};
        // Read from the enlarged photo rather than worked out from the megapixels, so the true
        // mask matches it to the pixel whatever the rounding.
        const cv::Size size(photo.scene.photo.width(), photo.scene.photo.height());
        cv::resize(generated.subject, photo.truth, size, 0, 0, cv::INTER_LINEAR);
        // Linear enlarging leaves grey values along the outline; this makes the mask 0 or 255
        // again, with 127 falling outside and 128 inside.
        photo.truth = photo.truth > 127;
        photos.push_back(photo);
    }
    for (const char* name : {"Photo_1.jpg", "Photo_2.jpg"}) {
        for (const char* dir : {TESSIVO_EXAMPLES_DIR, TESSIVO_SAMPLE_PHOTOS_DIR}) {
            const QString path = QDir(QString::fromUtf8(dir)).filePath(QLatin1String(name));
            const QImage image = loadPhoto(path).image;
            // A sample missing from one folder is looked for in the next, and one found in neither
            // is left out of the set.
            if (image.isNull())
                continue;
            photos.push_back({QLatin1String(name), makeScene(image, path, megapixels), {}});
            // The first folder that has the photo wins, so a sample present in both is timed once.
            break;
        }
    }
    return photos;
}

// The column widths repeat those of the header in runDevelopmentSet and must change together with
// them.
void printPhotoRow(const QString& name, const Figures& f, const Checks& c) {
    std::printf("%-12s %9s %8s %8s %7s %5s %8s %8s %8s %5s %7s %7s\n", qPrintable(name),
                qPrintable(QStringLiteral("%1x%2").arg(f.size.width()).arg(f.size.height())),
                qPrintable(number(f.engineFirst, 2)), qPrintable(number(f.bareReduced, 2)),
                qPrintable(number(c.firstCutout.value, 2)), verdict(c.firstCutout),
                qPrintable(number(f.engineFinal, 2)), qPrintable(number(f.fullRes, 1)),
                qPrintable(number(c.finalSpeedup.value, 1)), verdict(c.finalSpeedup),
                qPrintable(number(f.engineTruthIoU, 4)), qPrintable(number(f.fullTruthIoU, 4)));
    // Shows each row as soon as its photo is done, even when the output goes to a file or pipe and
    // would otherwise be held back.
    std::fflush(stdout);
}

QJsonObject photoJson(const QString& name, const Figures& f, const Checks& c) {
    return {{"photo", name},
            {"edge_tiles", f.edgeTiles},
            {"engine_first_s", f.engineFirst},
            {"engine_final_s", f.engineFinal},
            {"bare_reduced_grabcut_s", jsonValue(f.bareReduced)},
            {"full_grabcut_s", jsonValue(f.fullRes)},
            {"first_cutout_ratio", jsonValue(c.firstCutout.value)},
            {"final_speedup", jsonValue(c.finalSpeedup.value)},
            {"engine_truth_iou", jsonValue(f.engineTruthIoU)},
            {"full_truth_iou", jsonValue(f.fullTruthIoU)}};
}

// Measures each photo in turn, printing its row at once and collecting the same figures for one
// JSON line at the end. The verdicts appear in the rows but do not affect the exit code, which is
// 0.
int runDevelopmentSet(const Options& options) {
    QStringList loads{loadAverage()};
    std::printf("development set enlarged to %.0f MP, quality %g, edge blur %g, load %s\n",
                options.megapixels, options.quality, options.edgeBlur, qPrintable(loads.first()));
    std::printf("%-12s %9s %8s %8s %7s %5s %8s %8s %8s %5s %7s %7s\n", "photo", "size", "first s",
                "bare s", "ratio", "<=1.5", "final s", "full s", "faster", ">=10", "IoU", "full");
    QJsonArray rows;
    for (const BenchPhoto& photo : developmentPhotos(options.megapixels)) {
        // Fresh for each photo, so an optional left empty for one cannot show a value from the
        // photo before.
        Figures figures;
        measure(photo, options, figures);
        const Checks checks = evaluate(figures, options);
        printPhotoRow(photo.name, figures, checks);
        rows.append(photoJson(photo.name, figures, checks));
    }
    loads.append(loadAverage());
    std::printf("IoU: the engine's final cut-out and plain full-resolution GrabCut against the "
                "true mask (generated scenes only); load at the end %s\n",
                qPrintable(loads.last()));
    const QJsonObject json{{"megapixels", options.megapixels},
                           {"photos", rows},
                           {"loadavg_start", loads.first()},
                           {"loadavg_end", loads.last()}};
    std::printf("%s\n", QJsonDocument(json).toJson(QJsonDocument::Compact).constData());
    return 0;
}

// ---- the GrabCut core ----

// The seed the engine gives the k-means, so both start from the same clusters.
constexpr uint64_t kCoreSeed = 0x7e551u;

cv::Mat keptLabels(const cv::Mat& labels) {
    return (labels == cv::GC_FGD) | (labels == cv::GC_PR_FGD);
}

// cv::grabCut and our core on the labels the engine reads from the marks of
// the sample photo at 0.25 MP, five rounds each.
void compareCores() {
    // Filled in by makeDefaultScene, for the file name in the report.
    QString path;
    const Scene scene = makeDefaultScene(0.25, &path);
    const cv::Mat rgb = CVMat3(scene.photo);
    const cv::Mat labels = GrabCutSegmenter().labelsFromMarks(scene.marks);
    if (labels.empty() || labels.size() != rgb.size()) {
        std::printf("no usable marks on %s\n", qPrintable(path));
        return;
    }
    cv::Mat reference, ours;
    // The labels and the random state are both restored before each repeat. cv::grabCut draws on
    // cv::theRNG for its k-means start, so a state left over from the last repeat would give other
    // clusters and other work.
    const double opencv = medianSeconds(
        [&] {
            cv::Mat bg, fg;
            cv::grabCut(rgb, reference, cv::Rect(), bg, fg, GrabCutSegmenter::kIterationCount,
                        cv::GC_INIT_WITH_MASK);
        },
        kRepeats,
        [&] {
            reference = labels.clone();
            cv::theRNG().state = kCoreSeed;
        });
    // The same steps as cv::grabCut takes in one call: learning the models from the labels, then
    // the rounds. All are inside the clock, as they are for the reference. `ours` is updated in
    // place, so it must be a clone of the marks' labels.
    const double core = medianSeconds(
        [&] {
            GrabCutCore grabCut;
            grabCut.setImage(rgb);
            grabCut.initialiseModels(ours);
            for (int i = 0; i < GrabCutSegmenter::kIterationCount; ++i)
                grabCut.iterate(ours);
        },
        kRepeats,
        [&] {
            ours = labels.clone();
            cv::theRNG().state = kCoreSeed;
        });
    // The agreement compares the labels left by the last repeat of each side. The ratio is core
    // over OpenCV: 0.05 s against 0.20 s is 0.25, within the target. It is printed without a
    // verdict.
    std::printf("%s at %dx%d, %d rounds: cv::grabCut %.3f s, core %.3f s, ratio %.2f "
                "(target <= 0.30), agreement IoU %.4f\n",
                qPrintable(QFileInfo(path).fileName()), rgb.cols, rgb.rows,
                GrabCutSegmenter::kIterationCount, opencv, core, core / opencv,
                iouOf(keptLabels(reference), keptLabels(ours)));
}

// Calls `colour` once per pixel, row by row, so a random source gives the same picture for the
// same sequence of draws. Setting single pixels is slow, but it happens before any clock starts.
QImage filled(const QSize& size, const std::function<QColor(int x, int y)>& colour) {
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, colour(x, y));
    return image;
}

// Keep and remove strokes across both halves of the photo.
QImage contradictingMarks(const QSize& size) {
    QImage marks(size, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage holds undefined pixels, which could otherwise be read as strokes.
    marks.fill(Qt::transparent);
    QPainter painter(&marks);
    const int w = size.width(), h = size.height();
    // At least 3 pixels wide, so the strokes do not vanish on a small picture.
    const double pen = std::max(3.0, std::max(w, h) * kBrushFraction);
    painter.setPen(QPen(kKeepColour, pen, Qt::SolidLine, Qt::RoundCap));
    // Runs from 10 % to 90 % of the width and so crosses the middle, where the two flat colours
    // meet. The remove stroke below does the same, so each colour is marked both to keep and to
    // remove and colour alone cannot separate them.
    painter.drawLine(QPointF(w * 0.1, h * 0.3), QPointF(w * 0.9, h * 0.35));
    painter.setPen(QPen(kRemoveColour, pen, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(w * 0.1, h * 0.7), QPointF(w * 0.9, h * 0.65));
    return marks;
}

// The engine's first cut-out of 1 MP photos GrabCut finds hard, against a
// natural photo of the same size and marks.
void hardPhotos(const Options& options) {
    const Scene natural = makeDefaultScene(1.0);
    // The made-up pictures take this size, so the first pass has the same number of pixels to work
    // on and the times can be compared.
    const QSize size = natural.photo.size();
    // A fixed seed, so the noise is the same picture in each run of the same build.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    // The natural photo must stay first: the loop below takes its time as the yardstick for the
    // rest.
    const std::vector<std::pair<const char*, Scene>> scenes = {
        {"natural", natural},
        {"random noise",
         {filled(size, [&](int, int) { return QColor(byte(random), byte(random), byte(random)); }),
          natural.marks}},
        {"two flat colours, marks on both",
         {filled(size,
                 [&](int x, int) {
                     // At a width of 1000, columns 0 to 499 get the first colour and 500 to 999
                     // the second.
                     return x < size.width() / 2 ? QColor(200, 60, 40) : QColor(40, 90, 180);
                 }),
          contradictingMarks(size)}},
        {"flat grey",
         {filled(size, [](int, int) { return QColor(128, 128, 128); }), natural.marks}},
    };
    double naturalSeconds = 0;
    for (const auto& [name, scene] : scenes) {
        std::vector<double> firsts;
        // A fresh runner for each repeat, as in repeatEngine; only the time to the first cut-out
        // is kept, though each run goes on to its end.
        for (int i = 0; i < kRepeats; ++i) {
            CutoutRunner runner;
            Figures figures;
            runEngine(runner, scene, options, figures);
            firsts.push_back(figures.engineFirst);
        }
        const double seconds = median(firsts);
        // Zero means not yet set, so only the first scene fills this in and its own line reads
        // 1.00x.
        if (naturalSeconds == 0)
            naturalSeconds = seconds;
        std::printf("%-34s %dx%d  first cut-out %.3f s, %.2fx the natural photo (target <= 3)\n",
                    name, size.width(), size.height(), seconds, seconds / naturalSeconds);
        std::fflush(stdout);
    }
}

// Compares the bare cores first, then whole engine runs on hard photos. The load is printed before
// and after, so a reader can tell whether other work disturbed the times.
int runCoreComparison(const Options& options) {
    const QString startLoad = loadAverage();
    std::printf("load %s\n", qPrintable(startLoad));
    compareCores();
    std::fflush(stdout);
    hardPhotos(options);
    std::printf("load at the end %s\n", qPrintable(loadAverage()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Has to exist before the options are parsed and before runEngine enters the event loop.
    QCoreApplication app(argc, argv);
    const std::optional<Options> options = parseOptions(app);
    if (!options)
        return 2;
    // Both special modes choose their own photos and return here, so the path in the options is
    // opened only for a single-photo run.
    if (options->developmentSet)
        return runDevelopmentSet(*options);
    if (options->core)
        return runCoreComparison(*options);
    const LoadedImage sample = loadPhoto(options->photoPath);
    if (sample.image.isNull()) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(options->photoPath),
                     qPrintable(sample.error));
        return 2;
    }
    QStringList loads{loadAverage()};
    const BenchPhoto photo{
        options->photoPath, makeScene(sample.image, options->photoPath, options->megapixels), {}};
    std::printf("photo %s enlarged to %dx%d (%.1f MP), quality %g, edge blur %g, load %s\n",
                qPrintable(options->photoPath), photo.scene.photo.width(),
                photo.scene.photo.height(),
                photo.scene.photo.width() * double(photo.scene.photo.height()) / 1e6,
                options->quality, options->edgeBlur, qPrintable(loads.first()));
    std::fflush(stdout);

    Figures figures;
    const double peakBeforeRun = measure(photo, *options, figures);
    // The reset in runEngine splits the process's life in two, and the true peak is the larger of
    // both parts: 900 MB while the scene was built and 700 MB since give 900. Read after measure,
    // so the baselines are included.
    figures.overallPeakMb = std::max(peakBeforeRun, statusMb("VmHWM"));
    loads.append(loadAverage());

    const Checks results = evaluate(figures, *options);
    std::printf("\n");
    printTable(figures, results);
    printDetails(figures);
    printJson(figures, *options, results, loads);
    // A failed verdict does not change the exit code; only bad options or a photo that cannot be
    // opened give 2.
    return 0;
}
