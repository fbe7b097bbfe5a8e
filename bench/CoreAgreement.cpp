/*
 * Runs cv::grabCut and GrabCutCore from the same labels, then scores their masks against each
 * other and against the true subject. runCoreAgreement goes through the generated scenes in each
 * mark style, then through the photos if a folder is given; compare() handles one case and Totals
 * sums up a set. Cases whose labels cannot feed both colour models appear in neither rows nor
 * totals. The outcome is only printed: the return value is 0 however far the two differ.
 */
#include "CoreAgreement.h"

#include "BenchMeasure.h"
#include "DevelopmentSet.h"
#include "GrabCutCore.h"
#include "GrabCutSegmenter.h"
#include "ImageOpenCV.h"
#include "RealPhotoSet.h"

#include <QElapsedTimer>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace tessivo {

namespace {

// The seed the engine gives the k-means, so both start from the same clusters.
constexpr uint64_t kSeed = 0x7e551u;

// The reference figures belong to cv::grabCut, the core figures to GrabCutCore.
struct Comparison {
    double agreement = 0; // IoU of the two cut-outs
    double referenceIoU = 0, coreIoU = 0;
    double referenceSeconds = 0, coreSeconds = 0;
};

// Certain and probable foreground both count as kept. The result is a mask of 255 and 0, no longer
// a matrix of class labels.
cv::Mat keptOf(const cv::Mat& labels) {
    return (labels == cv::GC_FGD) | (labels == cv::GC_PR_FGD);
}

// K-means cannot form more clusters than it has samples, so each side needs at least one pixel per
// mixture component.
bool bothSides(const cv::Mat& labels) {
    const int background = cv::countNonZero((labels == cv::GC_BGD) | (labels == cv::GC_PR_BGD));
    const int minimum = GaussianMixture::kComponents;
    return background >= minimum && int(labels.total()) - background >= minimum;
}

// Gives nullopt when the marks yield no labels or leave one side too small. Photo, marks and truth
// must have the same size.
std::optional<Comparison> compare(const cv::Mat& rgb, const QImage& marks, const cv::Mat& truth) {
    const cv::Mat labels = GrabCutSegmenter().labelsFromMarks(marks);
    if (labels.empty() || !bothSides(labels))
        return std::nullopt;
    Comparison c;
    QElapsedTimer timer;
    // Each run overwrites the labels it is given, so both work on a clone and start from the same
    // state.
    cv::Mat reference = labels.clone(), bg, fg;
    cv::theRNG().state = kSeed;
    timer.start();
    cv::grabCut(rgb, reference, cv::Rect(), bg, fg, GrabCutSegmenter::kIterationCount,
                cv::GC_INIT_WITH_MASK);
    c.referenceSeconds = timer.nsecsElapsed() / 1e9;

    cv::Mat ours = labels.clone();
    // The first run has drawn from this global generator, so it must be set back before the
    // second.
    cv::theRNG().state = kSeed;
    timer.start();
    // Construction, image and model set-up are inside the timed part, because cv::grabCut does its
    // own set-up within the one call measured above.
    GrabCutCore core;
    core.setImage(rgb);
    core.initialiseModels(ours);
    for (int i = 0; i < GrabCutSegmenter::kIterationCount; ++i)
        core.iterate(ours);
    c.coreSeconds = timer.nsecsElapsed() / 1e9;

    c.agreement = iouOf(keptOf(reference), keptOf(ours));
    c.referenceIoU = iouOf(keptOf(reference), truth);
    c.coreIoU = iouOf(keptOf(ours), truth);
    return c;
}

// Holds plain sums; print() divides by the count. `lowest` starts at 1, the highest possible IoU,
// so the first case can only lower or equal it.
struct Totals {
    int count = 0;
    double agreement = 0, lowest = 1, referenceIoU = 0, coreIoU = 0;
    double referenceSeconds = 0, coreSeconds = 0;
    int below = 0; // agreement under 0.995

    void add(const Comparison& c) {
        ++count;
        agreement += c.agreement;
        lowest = std::min(lowest, c.agreement);
        referenceIoU += c.referenceIoU;
        coreIoU += c.coreIoU;
        referenceSeconds += c.referenceSeconds;
        coreSeconds += c.coreSeconds;
        // Adds 1 or 0: an agreement of 0.994 counts, exactly 0.995 does not.
        below += c.agreement < 0.995;
    }
    void print(const char* what) const {
        // An empty set prints nothing, as its means would divide by zero.
        if (count == 0)
            return;
        // The times are totals, and the ratio is core over cv::grabCut: 0.50x means the core took
        // half as long.
        std::printf("%s: %d cut-outs; agreement mean %.4f, lowest %.4f, %d under 0.995; IoU "
                    "against the truth cv::grabCut %.4f, core %.4f; time cv::grabCut %.2f s, "
                    "core %.2f s (%.2fx)\n",
                    what, count, agreement / count, lowest, below, referenceIoU / count,
                    coreIoU / count, referenceSeconds, coreSeconds, coreSeconds / referenceSeconds);
    }
};

void printRow(const QString& name, Style style, const cv::Size& size, const Comparison& c) {
    std::printf("%-28s %-7s %4dx%-4d  agree %.4f  truth cv %.4f core %.4f  time cv %.3f core "
                "%.3f\n",
                qPrintable(name), styleName(style), size.width, size.height, c.agreement,
                c.referenceIoU, c.coreIoU, c.referenceSeconds, c.coreSeconds);
}

} // namespace

int runCoreAgreement(const CoreAgreementOptions& options) {
    // Printed before and after the run, to show whether other load may have affected the times.
    std::printf("load %s\n", qPrintable(loadAverage()));
    Totals scenes;
    for (int s = 0; s < kSceneCount; ++s) {
        const GeneratedScene scene = makeScene(sceneSeed(s));
        for (const Style style : kStyles) {
            const QImage marks = marksFor(scene, style, marksSeed(s, style));
            if (const auto c = compare(scene.photo, marks, scene.subject)) {
                printRow(QStringLiteral("scene%1").arg(s), style, scene.photo.size(), *c);
                scenes.add(*c);
            }
        }
    }
    Totals photos;
    if (!options.photosDir.isEmpty()) {
        const RealPhotoSet set(options.photosDir, options.limit, options.every);
        for (const QString& name : set.names()) {
            QString error;
            const RealPhoto photo = set.load(name, &error);
            // An unreadable photo is reported and skipped, so one bad file does not end the run.
            if (photo.photo.isNull()) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(error));
                continue;
            }
            const cv::Mat rgb = CVMat3(photo.photo);
            for (const Style style : kStyles) {
                const QImage marks =
                    marksImage(simulatedMarks(photo.subject, style, photoMarksSeed(name, style)));
                if (const auto c = compare(rgb, marks, photo.subject)) {
                    printRow(name, style, rgb.size(), *c);
                    photos.add(*c);
                }
            }
        }
    }
    scenes.print("generated scenes");
    photos.print("real photos");
    std::printf("load %s\n", qPrintable(loadAverage()));
    return 0;
}

} // namespace tessivo
