/*
 * Runs each photo of a set through the whole cut-out once per marking style and, if asked, through
 * a session of simulated clicks, and scores the kept pixels against the true mask.
 * runRealPhotoBench walks the set with one runner and one Totals; measurePhoto draws the marks,
 * scores the results, hands on to measureClicks and prints the photo's line. Totals holds plain
 * sums until printSummary divides them by the photo counts, so nothing in it is a mean before
 * then. Results go to stdout, progress and skipped photos to stderr.
 */
#include "RealPhotoBench.h"

#include "BenchMeasure.h"
#include "CutoutEngine.h"
#include "CutoutRunner.h"
#include "RealPhotoSet.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <iterator>

namespace tessivo {

namespace {

// Click counts, from 1, at which the IoU is reported. None may exceed kMaxClicks, the length
// clickSession gives `iou`, and printSummary prints exactly three.
constexpr int kReportedClicks[] = {1, 5, 10};

// Sums over the photos of one way of marking.
struct StyleTotals {
    // The IoU and both spreads are divided by the photo count in printSummary; the disobeyed
    // counts are reported as totals.
    double iou = 0;
    int disobeyedPhotos = 0;
    long disobeyedPixels = 0;
    MarkSpread keep, remove;
    int failures = 0;
};

// Has its own photo and run counts, since clicks can be switched off; its runs are also part of
// Totals::runs.
struct ClickTotals {
    int photos = 0;
    double noc85 = 0, noc90 = 0;
    double iouAfter[std::size(kReportedClicks)] = {};
    int disobeyedPhotos = 0;
    long disobeyedPixels = 0;
    int runs = 0, failures = 0;
};

struct Totals {
    int photos = 0, skipped = 0;
    StyleTotals styles[std::size(kStyles)];
    ClickTotals clicks;
    // Cut-outs for styles and clicks together, so runSeconds / runs is the mean time of one
    // cut-out.
    int runs = 0;
    double runSeconds = 0;
};

void add(MarkSpread& sum, const MarkSpread& spread) {
    sum.coverage += spread.coverage;
    sum.distance += spread.distance;
    sum.wrongSide += spread.wrongSide;
}

// The cut-out darkened where it removes, the marks over it and the true
// outline in yellow.
void dump(const QString& path, const RealPhoto& photo, const cv::Mat& marks, const cv::Mat& kept) {
    // RGB32 lets each row be read and written as QRgb, whatever format the photo came in.
    QImage picture = photo.photo.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (!kept.at<uchar>(y, x))
                row[x] = qRgb(qRed(row[x]) / 3, qGreen(row[x]) / 3, qBlue(row[x]) / 3);
    }
    // The painter is a temporary that ends with this statement, so it is gone before the outline
    // is written straight into the picture.
    QPainter(&picture).drawImage(0, 0, marksImage(marks));
    cv::Mat outline;
    // An empty kernel means 3x3, so dilation minus erosion is non-zero on the pixels at either
    // side of the mask's border.
    cv::morphologyEx(photo.subject, outline, cv::MORPH_GRADIENT, cv::Mat());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (outline.at<uchar>(y, x))
                picture.setPixel(x, y, qRgb(255, 230, 0));
    picture.save(path);
}

// A failed run has an empty `kept`. Scoring it as everything removed gives IoU 0 for a non-empty
// subject, so failures pull the mean down instead of dropping out of it.
cv::Mat keptOrNothing(const PipelineResult& result, const cv::Mat& subject) {
    return result.kept.empty() ? cv::Mat::zeros(subject.size(), CV_8UC1) : result.kept;
}

// Fills `session` for the caller, which prints its figures on the photo's line.
void measureClicks(CutoutRunner& runner, const RealPhoto& photo, const RealPhotoOptions& options,
                   Totals& totals, ClickSession& session) {
    const QImage& image = photo.photo;
    // Called back once per click with the marks so far. An empty `kept` is passed on as it is:
    // clickSession counts the failure and carries on with nothing kept.
    session = clickSession(photo.subject, [&](const cv::Mat& marks) {
        const PipelineResult result = pipelineCutout(runner, image, marksImage(marks));
        ++totals.runs;
        totals.runSeconds += result.seconds;
        return result.kept;
    });
    ClickTotals& c = totals.clicks;
    ++c.photos;
    // A session that never reaches the IoU counts as kMaxClicks, so the mean is capped there.
    c.noc85 += clicksToReach(session, 0.85);
    c.noc90 += clicksToReach(session, 0.90);
    // clickSession pads `iou` to kMaxClicks with its last value: a session that stopped after 3
    // clicks gives its third IoU for 5 and 10 too. Click 5 is at index 4.
    for (size_t i = 0; i < std::size(kReportedClicks); ++i)
        c.iouAfter[i] += session.iou[size_t(kReportedClicks[i] - 1)];
    c.disobeyedPhotos += session.disobeyedRuns > 0;
    c.disobeyedPixels += session.disobeyedPixels;
    c.runs += session.runs;
    c.failures += session.failures;
    if (!options.dumpDir.isEmpty())
        dump(QDir(options.dumpDir).filePath(photo.name + QStringLiteral("_clicks.png")), photo,
             session.marks, session.kept);
}

void measurePhoto(CutoutRunner& runner, const RealPhoto& photo, const RealPhotoOptions& options,
                  Totals& totals) {
    double iou[std::size(kStyles)];
    int disobeyed[std::size(kStyles)];
    for (size_t s = 0; s < std::size(kStyles); ++s) {
        // Seeded by name and style, so a photo gets the same marks whatever else is in the set.
        const cv::Mat marks =
            simulatedMarks(photo.subject, kStyles[s], photoMarksSeed(photo.name, kStyles[s]));
        const PipelineResult result = pipelineCutout(runner, photo.photo, marksImage(marks));
        ++totals.runs;
        totals.runSeconds += result.seconds;
        const cv::Mat kept = keptOrNothing(result, photo.subject);
        StyleTotals& t = totals.styles[s];
        // Tests result.kept, as `kept` has already been filled in for a failed run.
        t.failures += result.kept.empty();
        iou[s] = iouOf(kept, photo.subject);
        disobeyed[s] = disobeyedPixels(marks, kept);
        t.iou += iou[s];
        t.disobeyedPhotos += disobeyed[s] > 0;
        t.disobeyedPixels += disobeyed[s];
        // The spread describes the marks alone, so a failed run adds its share too and dividing by
        // the photo count stays right.
        add(t.keep, markSpread(marks, kKeepMark, photo.subject));
        add(t.remove, markSpread(marks, kRemoveMark, photo.subject));
        if (!options.dumpDir.isEmpty())
            dump(QDir(options.dumpDir)
                     .filePath(QStringLiteral("%1_%2.png").arg(photo.name, styleName(kStyles[s]))),
                 photo, marks, kept);
    }
    // The columns are fixed: kStyles must have three entries in the order of the header line,
    // sparse, dense, lasso.
    std::printf("%-30s %6.3f %6.3f %6.3f  %7d %7d %7d", qPrintable(photo.name), iou[0], iou[1],
                iou[2], disobeyed[0], disobeyed[1], disobeyed[2]);
    if (options.clicks) {
        ClickSession session;
        measureClicks(runner, photo, options, totals, session);
        std::printf("  %6d %6d %6.3f", clicksToReach(session, 0.85), clicksToReach(session, 0.90),
                    session.iou.back());
    }
    std::printf("\n");
    std::fflush(stdout);
    // Counted even when runs failed, since those were scored as nothing kept.
    ++totals.photos;
}

// Four decimals for the JSON: 0.87654 becomes 8765.4, then 8765, then 0.8765.
double rounded(double value) {
    return std::round(value * 1e4) / 1e4;
}

// `photos` must not be 0; printSummary passes at least 1. The values stay shares of 1 where the
// table shows percent: 0.011 here is 1.10% there.
QJsonObject spreadJson(const MarkSpread& sum, int photos) {
    return {{"coverage", rounded(sum.coverage / photos)},
            {"distance", rounded(sum.distance / photos)},
            {"wrong_side", rounded(sum.wrongSide / photos)}};
}

void printSummary(const Totals& totals, const RealPhotoOptions& options, const QString& loadStart) {
    // At least 1, so a set whose photos were all left out prints zeros instead of dividing by 0.
    const int n = std::max(1, totals.photos);
    std::printf("\n%d photos of %s (%d left out) through the whole cut-out: quality %g, edge blur "
                "%g, edge colours cleaned; kept = alpha >= 128\n",
                totals.photos, qPrintable(options.dir), totals.skipped,
                CutoutEngine::kDefaultFirstPassQuality, CutoutEngine::kDefaultEdgeBlurRadius);
    std::printf("%-7s %8s %17s %9s   %-28s %-28s\n", "marks", "mean IoU", "disobeyed photos",
                "pixels", "keep: cover / dist / off", "remove: cover / dist / off");
    QJsonObject json{{"photos", totals.photos}, {"left_out", totals.skipped}};
    int failures = 0;
    for (size_t s = 0; s < std::size(kStyles); ++s) {
        const StyleTotals& t = totals.styles[s];
        std::printf(
            "%-7s %8.3f %17d %9ld   %6.2f%% / %5.2f%% / %5.2f%%   %6.2f%% / %5.2f%% / %5.2f%%\n",
            styleName(kStyles[s]), t.iou / n, t.disobeyedPhotos, t.disobeyedPixels,
            100 * t.keep.coverage / n, 100 * t.keep.distance / n, 100 * t.keep.wrongSide / n,
            100 * t.remove.coverage / n, 100 * t.remove.distance / n, 100 * t.remove.wrongSide / n);
        // The pixel count is a long, for which QJsonValue has no constructor of its own; the cast
        // picks the 64-bit one.
        json[QLatin1String(styleName(kStyles[s]))] =
            QJsonObject{{"iou", rounded(t.iou / n)},
                        {"disobeyed_photos", t.disobeyedPhotos},
                        {"disobeyed_pixels", qint64(t.disobeyedPixels)},
                        {"keep", spreadJson(t.keep, n)},
                        {"remove", spreadJson(t.remove, n)}};
        failures += t.failures;
    }
    std::printf("(cover: share of the pixels marked; dist: mean distance of the marked pixels "
                "from the true outline, share of the diagonal; off: share of the marked pixels on "
                "the wrong side of it)\n");
    // With clicks off the JSON has no "clicks" key at all, rather than one full of zeros.
    if (options.clicks) {
        const ClickTotals& c = totals.clicks;
        const int m = std::max(1, c.photos);
        std::printf("clicks, %d photos: NoC@85 %.2f, NoC@90 %.2f; IoU after 1 / 5 / 10 clicks "
                    "%.3f / %.3f / %.3f; disobeyed on %d photos, %ld pixels over %d runs\n",
                    c.photos, c.noc85 / m, c.noc90 / m, c.iouAfter[0] / m, c.iouAfter[1] / m,
                    c.iouAfter[2] / m, c.disobeyedPhotos, c.disobeyedPixels, c.runs);
        json[QStringLiteral("clicks")] =
            QJsonObject{{"photos", c.photos},
                        {"noc85", rounded(c.noc85 / m)},
                        {"noc90", rounded(c.noc90 / m)},
                        {"iou_1", rounded(c.iouAfter[0] / m)},
                        {"iou_5", rounded(c.iouAfter[1] / m)},
                        {"iou_10", rounded(c.iouAfter[2] / m)},
                        {"disobeyed_photos", c.disobeyedPhotos},
                        {"disobeyed_pixels", qint64(c.disobeyedPixels)},
                        {"runs", c.runs}};
        failures += c.failures;
    }
    json[QStringLiteral("failed_runs")] = failures;
    std::printf("%d runs, %d failed, %.2f s a run; load %s at the start, %s at the end\n",
                totals.runs, failures, totals.runSeconds / std::max(1, totals.runs),
                qPrintable(loadStart), qPrintable(loadAverage()));
    std::printf("%s\n", QJsonDocument(json).toJson(QJsonDocument::Compact).constData());
}

} // namespace

int runRealPhotoBench(const RealPhotoOptions& options) {
    const RealPhotoSet set(options.dir, options.limit, options.every);
    if (set.names().isEmpty()) {
        std::fprintf(stderr, "no photos with masks in %s/photos and %s/masks\n",
                     qPrintable(options.dir), qPrintable(options.dir));
        return 2;
    }
    // Read before the first cut-out, so that the bench's own work does not raise it.
    const QString loadStart = loadAverage();
    std::printf("%-30s %6s %6s %6s  %7s %7s %7s", "photo", "sparse", "dense", "lasso", "disob.s",
                "disob.d", "disob.l");
    if (options.clicks)
        std::printf("  %6s %6s %6s", "NoC85", "NoC90", "last");
    std::printf("\n");
    CutoutRunner runner;
    // Set once before the loop, which leaves them alone, so every photo and way of marking is cut
    // out alike.
    runner.engine()->setFirstPassQuality(CutoutEngine::kDefaultFirstPassQuality);
    runner.engine()->setEdgeBlurRadius(CutoutEngine::kDefaultEdgeBlurRadius);
    runner.engine()->setCleansEdgeColours(true);
    Totals totals;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < set.names().size(); ++i) {
        QString error;
        const RealPhoto photo = set.load(set.names()[i], &error);
        // A null photo is load's sign of failure, whether the photo or its mask was at fault; only
        // then is `error` filled in.
        if (photo.photo.isNull()) {
            std::fprintf(stderr, "%s: %s; left out\n", qPrintable(set.names()[i]),
                         qPrintable(error));
            ++totals.skipped;
            continue;
        }
        measurePhoto(runner, photo, options, totals);
        // Shows the position in the set, so left-out photos advance it as well; the time also
        // covers loading and drawing the marks.
        std::fprintf(stderr, "[%d/%d] %s, %.0f s so far\n", i + 1, int(set.names().size()),
                     qPrintable(photo.name), double(clock.elapsed()) / 1000.0);
    }
    printSummary(totals, options, loadStart);
    return 0;
}

} // namespace tessivo
