/*
 * Scores the cut-out's alpha against true mattes, photo by photo, with smooth and with detailed
 * edges. runMattingBench loads each photo with its matte and trimap, makes two sets of marks and
 * sends both through measure under each edge setting. measure runs the cut-out and has errorsOver
 * compare the result inside a given region; the loop then adds the errors to that setting's Sums,
 * which printSummary turns into means. One runner serves the whole bench, so the edge setting must
 * be switched before the runs it applies to.
 */
#include "MattingBench.h"

#include "BenchMeasure.h"
#include "CutoutEngine.h"
#include "CutoutRunner.h"
#include "ImageFileIO.h"
#include "ImageOpenCV.h"
#include "RealPhotoSet.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <opencv2/imgproc.hpp>

#include <array>
#include <cstdio>

namespace tessivo {

namespace {

struct MattingPhoto {
    QString name;
    QImage photo;
    cv::Mat alpha;  // CV_8UC1, the true matte
    cv::Mat trimap; // CV_8UC1
};

// Smooth edges, then detailed ones.
constexpr const char* kSettingNames[] = {"smooth", "detailed"};

struct AlphaErrors {
    double sad = 0;
    double mse = 0; // x 1000
    // The run gave no alpha, as opposed to one without errors.
    bool failed = false;
};

// The sums of one edge setting.
struct Sums {
    AlphaErrors trimap, strokes;
    double seconds = 0;
    // Both ways of marking count here, so a photo adds two runs to each setting.
    int runs = 0, failures = 0;
};

cv::Mat greyOf(const QString& path) {
    const QImage image = QImage(path).convertToFormat(QImage::Format_Grayscale8);
    // The clone gives the matrix pixels of its own, since the image dies on return. An unreadable
    // file gives an empty matrix, which load rejects by its size.
    return image.isNull() ? cv::Mat() : CVMat1(image).clone();
}

bool load(const QDir& dir, const QString& name, MattingPhoto& out) {
    const QString file = name + QStringLiteral(".png");
    out.name = name;
    out.photo = loadPhoto(dir.filePath(QStringLiteral("photos/") + file)).image;
    out.alpha = greyOf(dir.filePath(QStringLiteral("alpha/") + file));
    out.trimap = greyOf(dir.filePath(QStringLiteral("trimap/") + file));
    const cv::Size size(out.photo.width(), out.photo.height());
    // An unreadable matte or trimap is 0x0 and fails the size test. The photo needs its own null
    // test, because three unreadable files would agree on 0x0.
    return !out.photo.isNull() && out.alpha.size() == size && out.trimap.size() == size;
}

// `where` picks the pixels that count. With 1000 of them, each off by 51 of 255 (0.2), absSum is
// 200 and squareSum 40, so SAD is 0.2 and MSE 1000 * 40 / 1000 = 40.
AlphaErrors errorsOver(const cv::Mat& alpha, const cv::Mat& truth, const cv::Mat& where) {
    if (alpha.empty())
        return {0, 0, true};
    cv::Mat difference;
    cv::absdiff(alpha, truth, difference);
    difference.convertTo(difference, CV_64F, 1.0 / 255.0);
    const int count = cv::countNonZero(where);
    cv::Mat masked;
    // `masked` starts empty, so copyTo allocates it zeroed and pixels outside `where` add nothing
    // to either sum.
    difference.copyTo(masked, where);
    const double absSum = cv::sum(masked)[0];
    const double squareSum = cv::sum(masked.mul(masked))[0];
    return {absSum / 1000.0, count == 0 ? 0.0 : 1000.0 * squareSum / count, false};
}

// The trimap's sure parts as marks.
cv::Mat marksFromTrimap(const cv::Mat& trimap) {
    // Only exact 255 and 0 become marks; 128 and other greys stay unmarked.
    cv::Mat marks(trimap.size(), CV_8UC1, cv::Scalar(kNoMark));
    marks.setTo(kKeepMark, trimap == 255);
    marks.setTo(kRemoveMark, trimap == 0);
    return marks;
}

// Growing by 10 each way turns a line of partial pixels one wide into a band 21 wide, so errors
// just beside the soft edge count too. A matte without partial pixels gives an empty band, for
// which errorsOver reports 0.
cv::Mat strokeBand(const cv::Mat& truth) {
    const cv::Mat partial = (truth > 0) & (truth < 255);
    cv::Mat band;
    const int side = 2 * kStrokeBandGrowth + 1;
    cv::dilate(partial, band, cv::getStructuringElement(cv::MORPH_ELLIPSE, {side, side}));
    return band;
}

// Books the run, its time and any failure in `sums`, but leaves the errors to the caller, which
// knows whether they belong to the trimap or the strokes.
AlphaErrors measure(CutoutRunner& runner, const MattingPhoto& p, const cv::Mat& marks,
                    const cv::Mat& where, Sums& sums) {
    const PipelineResult result = pipelineCutout(runner, p.photo, marksImage(marks));
    ++sums.runs;
    sums.seconds += result.seconds;
    const AlphaErrors errors = errorsOver(result.alpha, p.alpha, where);
    sums.failures += errors.failed;
    return errors;
}

void add(AlphaErrors& sum, const AlphaErrors& e) {
    sum.sad += e.sad;
    sum.mse += e.mse;
}

QJsonObject summary(const Sums& sums, int photos) {
    // Keeps the division defined when every photo was left out.
    const int n = std::max(1, photos);
    return {{"trimap", QJsonObject{{"sad", sums.trimap.sad / n}, {"mse", sums.trimap.mse / n}}},
            {"strokes", QJsonObject{{"sad", sums.strokes.sad / n}, {"mse", sums.strokes.mse / n}}},
            {"seconds_per_run", sums.seconds / std::max(1, sums.runs)},
            {"failed_runs", sums.failures}};
}

void printSummary(const std::array<Sums, 2>& sums, int photos, const QString& loadStart) {
    const int n = std::max(1, photos);
    std::printf("%-8s", "mean");
    for (const Sums& s : sums)
        std::printf(" %8.2f %8.2f %8.2f %8.2f", s.trimap.sad / n, s.trimap.mse / n,
                    s.strokes.sad / n, s.strokes.mse / n);
    std::printf("\n");
    // The same index must mean the same setting in kSettingNames, in sums and in the
    // setDetailedEdges(i == 1) call of runMattingBench.
    for (size_t i = 0; i < sums.size(); ++i)
        std::printf("%s: %d runs, %d failed, %.2f s a run\n", kSettingNames[i], sums[i].runs,
                    sums[i].failures, sums[i].seconds / std::max(1, sums[i].runs));
    std::printf("%d photos; load %s at the start, %s at the end\n", photos, qPrintable(loadStart),
                qPrintable(loadAverage()));
    const QJsonObject json{{kSettingNames[0], summary(sums[0], photos)},
                           {kSettingNames[1], summary(sums[1], photos)}};
    std::printf("%s\n", QJsonDocument(json).toJson(QJsonDocument::Compact).constData());
}

} // namespace

int runMattingBench(const QString& dirPath) {
    const QDir dir(dirPath);
    const QStringList files = QDir(dir.filePath(QStringLiteral("photos")))
                                  .entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "no photos in %s/photos\n", qPrintable(dirPath));
        return 2;
    }
    const QString loadStart = loadAverage();
    CutoutRunner runner;
    runner.engine()->setFirstPassQuality(CutoutEngine::kDefaultFirstPassQuality);
    runner.engine()->setEdgeBlurRadius(CutoutEngine::kDefaultEdgeBlurRadius);
    runner.engine()->setCleansEdgeColours(true);
    std::printf("%-8s %35s %35s\n", "", "smooth", "detailed");
    std::printf("%-8s", "photo");
    for (int i = 0; i < 2; ++i)
        std::printf(" %8s %8s %8s %8s", "tri.SAD", "tri.MSE", "str.SAD", "str.MSE");
    std::printf("\n");
    std::array<Sums, 2> sums;
    int photos = 0;
    for (const QString& file : files) {
        MattingPhoto p;
        if (!load(dir, QFileInfo(file).completeBaseName(), p)) {
            std::fprintf(stderr, "%s: unreadable, or a matte or trimap of another size; left out\n",
                         qPrintable(file));
            // Skipped before ++photos, so it has no part in the means.
            continue;
        }
        // Drawn once per photo, outside the loop over settings, so both settings get the same
        // strokes. The seed comes from the name, so the next bench run draws them alike.
        const cv::Mat strokes =
            simulatedMarks(p.alpha >= 128, Style::Dense, photoMarksSeed(p.name, Style::Dense));
        std::printf("%-8s", qPrintable(p.name));
        for (size_t i = 0; i < sums.size(); ++i) {
            runner.engine()->setDetailedEdges(i == 1);
            const AlphaErrors trimap =
                measure(runner, p, marksFromTrimap(p.trimap), p.trimap == 128, sums[i]);
            const AlphaErrors stroked = measure(runner, p, strokes, strokeBand(p.alpha), sums[i]);
            add(sums[i].trimap, trimap);
            add(sums[i].strokes, stroked);
            std::printf(" %8.2f %8.2f %8.2f %8.2f", trimap.sad, trimap.mse, stroked.sad,
                        stroked.mse);
        }
        ++photos;
        std::printf("\n");
        // Shows the finished line at once even when stdout is a file or pipe, where it would
        // otherwise wait in the buffer.
        std::fflush(stdout);
    }
    printSummary(sums, photos, loadStart);
    return 0;
}

} // namespace tessivo
