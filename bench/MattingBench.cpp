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

#include <cstdio>

namespace tessivo {

namespace {

struct MattingPhoto {
    QString name;
    QImage photo;
    cv::Mat alpha;  // CV_8UC1, the true matte
    cv::Mat trimap; // CV_8UC1
};

struct AlphaErrors {
    double sad = 0;
    double mse = 0; // x 1000
    bool failed = false;
};

struct Sums {
    AlphaErrors trimap, strokes;
    double seconds = 0;
    int photos = 0, runs = 0, failures = 0;
};

cv::Mat greyOf(const QString& path) {
    const QImage image = QImage(path).convertToFormat(QImage::Format_Grayscale8);
    return image.isNull() ? cv::Mat() : CVMat1(image).clone();
}

bool load(const QDir& dir, const QString& name, MattingPhoto& out) {
    const QString file = name + QStringLiteral(".png");
    out.name = name;
    out.photo = loadPhoto(dir.filePath(QStringLiteral("photos/") + file)).image;
    out.alpha = greyOf(dir.filePath(QStringLiteral("alpha/") + file));
    out.trimap = greyOf(dir.filePath(QStringLiteral("trimap/") + file));
    const cv::Size size(out.photo.width(), out.photo.height());
    return !out.photo.isNull() && out.alpha.size() == size && out.trimap.size() == size;
}

AlphaErrors errorsOver(const cv::Mat& alpha, const cv::Mat& truth, const cv::Mat& where) {
    if (alpha.empty())
        return {0, 0, true};
    cv::Mat difference;
    cv::absdiff(alpha, truth, difference);
    difference.convertTo(difference, CV_64F, 1.0 / 255.0);
    const int count = cv::countNonZero(where);
    cv::Mat masked;
    difference.copyTo(masked, where);
    const double absSum = cv::sum(masked)[0];
    const double squareSum = cv::sum(masked.mul(masked))[0];
    return {absSum / 1000.0, count == 0 ? 0.0 : 1000.0 * squareSum / count, false};
}

// The trimap's sure parts as marks.
cv::Mat marksFromTrimap(const cv::Mat& trimap) {
    cv::Mat marks(trimap.size(), CV_8UC1, cv::Scalar(kNoMark));
    marks.setTo(kKeepMark, trimap == 255);
    marks.setTo(kRemoveMark, trimap == 0);
    return marks;
}

cv::Mat strokeBand(const cv::Mat& truth) {
    const cv::Mat partial = (truth > 0) & (truth < 255);
    cv::Mat band;
    const int side = 2 * kStrokeBandGrowth + 1;
    cv::dilate(partial, band, cv::getStructuringElement(cv::MORPH_ELLIPSE, {side, side}));
    return band;
}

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

void printSummary(const Sums& sums, const QString& loadStart) {
    const int n = std::max(1, sums.photos);
    std::printf("%-8s %8.2f %8.2f %8.2f %8.2f\n", "mean", sums.trimap.sad / n, sums.trimap.mse / n,
                sums.strokes.sad / n, sums.strokes.mse / n);
    std::printf("%d photos, %d runs, %d failed, %.2f s a run; load %s at the start, %s at the "
                "end\n",
                sums.photos, sums.runs, sums.failures, sums.seconds / std::max(1, sums.runs),
                qPrintable(loadStart), qPrintable(loadAverage()));
    const QJsonObject json{
        {"trimap", QJsonObject{{"sad", sums.trimap.sad / n}, {"mse", sums.trimap.mse / n}}},
        {"strokes", QJsonObject{{"sad", sums.strokes.sad / n}, {"mse", sums.strokes.mse / n}}},
        {"seconds_per_run", sums.seconds / std::max(1, sums.runs)},
        {"failed_runs", sums.failures}};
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
    std::printf("%-8s %8s %8s %8s %8s\n", "photo", "tri.SAD", "tri.MSE", "str.SAD", "str.MSE");
    Sums sums;
    for (const QString& file : files) {
        MattingPhoto p;
        if (!load(dir, QFileInfo(file).completeBaseName(), p)) {
            std::fprintf(stderr, "%s: unreadable, or a matte or trimap of another size; left out\n",
                         qPrintable(file));
            continue;
        }
        const AlphaErrors trimap =
            measure(runner, p, marksFromTrimap(p.trimap), p.trimap == 128, sums);
        const cv::Mat strokes =
            simulatedMarks(p.alpha >= 128, Style::Dense, photoMarksSeed(p.name, Style::Dense));
        const AlphaErrors stroked = measure(runner, p, strokes, strokeBand(p.alpha), sums);
        add(sums.trimap, trimap);
        add(sums.strokes, stroked);
        ++sums.photos;
        std::printf("%-8s %8.2f %8.2f %8.2f %8.2f\n", qPrintable(p.name), trimap.sad, trimap.mse,
                    stroked.sad, stroked.mse);
        std::fflush(stdout);
    }
    printSummary(sums, loadStart);
    return 0;
}

} // namespace tessivo
