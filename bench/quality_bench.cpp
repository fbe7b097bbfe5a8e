// Measures how well the first pass cuts out generated scenes with known true
// masks, for the three ways people mark a photo (a stroke or two per side, a
// handful per side, remove colour over everything outside a band), and how
// other labellings of the unmarked pixels would fare: a table, then one JSON line.

#include "DevelopmentSet.h"
#include "GrabCutManager.h"
#include "ImageOpenCV.h"
#include "LQTileManager.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPolygonF>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// ---- scoring ----

struct Score {
    double iou = 0;
    double wrongShare = 0;
};

// `cut`: 255 where the cut-out keeps the pixel.
Score scoreOf(const cv::Mat& cut, const cv::Mat& subject) {
    const double both = cv::countNonZero(cut & subject);
    const double either = cv::countNonZero(cut | subject);
    const double wrong = cv::countNonZero(cut ^ subject);
    return {either == 0 ? 1.0 : both / either, wrong / double(subject.total())};
}

// The app's own first pass: the manager's grey mask is 0 where it keeps.
cv::Mat engineCut(const QImage& photo, const QImage& marks) {
    LQTileManager manager;
    manager.grabcutImage(photo, marks);
    const QImage mask = manager.firstPassMask().convertToFormat(QImage::Format_Grayscale8);
    cv::Mat cut(mask.height(), mask.width(), CV_8UC1);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            cut.at<uchar>(y, x) = mask.constScanLine(y)[x] < 128 ? 255 : 0;
    return cut;
}

// ---- other labellings of the unmarked pixels, for comparison ----

using Labelling = std::function<void(cv::Mat& labels)>; // unmarked pixels are GC_PR_FGD

void unmarkedAs(cv::Mat& labels, uchar label) {
    labels.setTo(label, labels == cv::GC_PR_FGD);
}

// Each unmarked pixel takes the kind of the nearer mark.
void nearerMark(cv::Mat& labels) {
    cv::Mat toKeep, toRemove;
    cv::distanceTransform(labels != cv::GC_FGD, toKeep, cv::DIST_L2, 3);
    cv::distanceTransform(labels != cv::GC_BGD, toRemove, cv::DIST_L2, 3);
    labels.setTo(cv::GC_PR_BGD, (labels == cv::GC_PR_FGD) & (toRemove < toKeep));
}

// Share of the border covered by remove marks: near one when the marks
// enclose the subject.
double borderRemoved(const cv::Mat& labels) {
    const int w = labels.cols, h = labels.rows;
    const cv::Mat border[] = {labels.row(0), labels.row(h - 1), labels.col(0), labels.col(w - 1)};
    int removed = 0;
    for (const cv::Mat& side : border)
        removed += cv::countNonZero(side == cv::GC_BGD);
    return double(removed) / (2.0 * (w + h));
}

// -log of a pixel's likelihood under one of GrabCut's five-component colour models.
double colourCost(const double* model, const cv::Vec3d& colour) {
    const double* weights = model;
    const double* means = model + 5;
    const double* covariances = model + 20;
    double likelihood = 0;
    for (int k = 0; k < 5; ++k) {
        if (weights[k] <= 0)
            continue;
        const cv::Matx33d c(covariances + 9 * k);
        const double det = cv::determinant(c);
        const cv::Vec3d d = colour - cv::Vec3d(means + 3 * k);
        const double q = (d.t() * c.inv() * d)(0);
        likelihood += weights[k] / std::sqrt(det) * std::exp(-0.5 * q);
    }
    return -std::log(std::max(likelihood, 1e-300));
}

// GrabCut's energy of its final labelling: the colour fit of every pixel
// plus the contrast-weighted length of the outline.
double energyOf(const cv::Mat& rgb, const cv::Mat& labels, const cv::Mat& bg, const cv::Mat& fg) {
    constexpr double kGamma = 50.0;
    const cv::Point offsets[] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    auto kept = [&](int y, int x) {
        const uchar l = labels.at<uchar>(y, x);
        return l == cv::GC_FGD || l == cv::GC_PR_FGD;
    };
    auto colour = [&](int y, int x) { return cv::Vec3d(rgb.at<cv::Vec3b>(y, x)); };
    double sum = 0;
    int count = 0;
    for (int y = 1; y < rgb.rows; ++y)
        for (int x = 1; x < rgb.cols - 1; ++x)
            for (const cv::Point& o : offsets) {
                const cv::Vec3d d = colour(y, x) - colour(y + o.y, x + o.x);
                sum += d.dot(d);
                ++count;
            }
    const double beta = sum > 0 ? count / (2 * sum) : 0;
    double energy = 0;
    for (int y = 0; y < rgb.rows; ++y)
        for (int x = 0; x < rgb.cols; ++x) {
            energy += colourCost((kept(y, x) ? fg : bg).ptr<double>(), colour(y, x));
            for (const cv::Point& o : offsets) {
                const int ny = y + o.y, nx = x + o.x;
                if (ny < 0 || nx < 0 || nx >= rgb.cols || kept(y, x) == kept(ny, nx))
                    continue;
                const cv::Vec3d d = colour(y, x) - colour(ny, nx);
                energy += kGamma / cv::norm(cv::Vec2d(o.x, o.y)) * std::exp(-beta * d.dot(d));
            }
        }
    return energy;
}

struct Run {
    cv::Mat labels;
    double energy = 0;
};

// GrabCut from the marks, unmarked pixels labelled by `labelling` (which
// finds them as GC_PR_FGD) when both kinds of marks exist.
Run plainRun(const cv::Mat& rgb, const QImage& marks, const Labelling& labelling) {
    GrabCutManager reader;
    cv::Mat labels = reader.cvMatMaskerFromNSImage(marks);
    if (labels.empty())
        return {cv::Mat(rgb.size(), CV_8UC1, cv::Scalar(cv::GC_FGD)), 0};
    if (cv::countNonZero(labels == cv::GC_BGD) > 0 && cv::countNonZero(labels == cv::GC_FGD) > 0) {
        // Undo the engine's own choice: every pixel that is not marked.
        labels.setTo(cv::GC_PR_FGD, labels == cv::GC_PR_BGD);
        labelling(labels);
    }
    cv::Mat bg, fg;
    cv::grabCut(rgb, labels, cv::Rect(), bg, fg, LQTileManager::kIterationCount,
                cv::GC_INIT_WITH_MASK);
    return {labels, energyOf(rgb, labels, bg, fg)};
}

cv::Mat keptOf(const cv::Mat& labels) {
    return (labels == cv::GC_FGD) | (labels == cv::GC_PR_FGD);
}

cv::Mat plainCut(const cv::Mat& rgb, const QImage& marks, const Labelling& labelling) {
    return keptOf(plainRun(rgb, marks, labelling).labels);
}

// Of two starts, the result GrabCut itself rates better.
cv::Mat lowerEnergyCut(const cv::Mat& rgb, const QImage& marks, const Labelling& a,
                       const Labelling& b) {
    const Run first = plainRun(rgb, marks, a);
    const Run second = plainRun(rgb, marks, b);
    return keptOf(first.energy <= second.energy ? first.labels : second.labels);
}

void probableRemove(cv::Mat& labels) {
    unmarkedAs(labels, cv::GC_PR_BGD);
}

// Most of the border painted: the nearer mark; otherwise `open`.
Labelling byLayout(Labelling open) {
    return [open](cv::Mat& labels) {
        if (borderRemoved(labels) >= 0.75)
            nearerMark(labels);
        else
            open(labels);
    };
}

struct Method {
    const char* name;
    std::function<cv::Mat(const QImage& photo, const cv::Mat& rgb, const QImage& marks)> cut;
};

std::vector<Method> methods() {
    auto plain = [](Labelling labelling) {
        return [labelling](const QImage&, const cv::Mat& rgb, const QImage& marks) {
            return plainCut(rgb, marks, labelling);
        };
    };
    return {
        // The app's rule; before it, unmarked pixels were always probably kept.
        {"engine", [](const QImage& photo, const cv::Mat&,
                      const QImage& marks) { return engineCut(photo, marks); }},
        {"unmarked=probable-keep (before)",
         plain([](cv::Mat& l) { unmarkedAs(l, cv::GC_PR_FGD); })},
        {"unmarked=probable-remove", plain([](cv::Mat& l) { unmarkedAs(l, cv::GC_PR_BGD); })},
        {"unmarked=nearer-mark", plain(nearerMark)},
        {"border painted ? nearer : remove", plain(byLayout(probableRemove))},
        {"lower energy of remove, nearer",
         [](const QImage&, const cv::Mat& rgb, const QImage& marks) {
             return lowerEnergyCut(rgb, marks, probableRemove, nearerMark);
         }},
    };
}

// ---- edge colours ----

// The subject of `scene` with a soft rim, over the photo of `other`.
struct SoftComposite {
    cv::Mat photo;   // CV_8UC3 RGB
    cv::Mat alpha;   // CV_32F 0..1
    cv::Mat subject; // CV_8UC3 RGB, the subject's own colours
};

SoftComposite softComposite(const GeneratedScene& scene, const GeneratedScene& other,
                            double softness) {
    SoftComposite c;
    scene.subject.convertTo(c.alpha, CV_32F, 1.0 / 255.0);
    cv::GaussianBlur(c.alpha, c.alpha, cv::Size(), softness);
    c.subject = scene.photo;
    cv::Mat a3, fg, bg;
    cv::merge(std::vector<cv::Mat>(3, c.alpha), a3);
    scene.photo.convertTo(fg, CV_32FC3);
    other.photo.convertTo(bg, CV_32FC3);
    const cv::Mat mixed = fg.mul(a3) + bg.mul(cv::Scalar::all(1.0) - a3);
    mixed.convertTo(c.photo, CV_8UC3);
    return c;
}

// Marks a careful user would give: keep inside the rim, remove outside it.
QImage trueMarks(const SoftComposite& c) {
    cv::Mat inside = c.alpha > 0.999, outside = c.alpha < 0.001;
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(9, 9));
    cv::erode(inside, inside, kernel);
    cv::erode(outside, outside, kernel);
    cv::Mat marks(c.alpha.size(), CV_8UC4, cv::Scalar(0, 0, 0, 0));
    marks.setTo(cv::Scalar(0, 204, 0, 255), inside);
    marks.setTo(cv::Scalar(204, 0, 0, 255), outside);
    return imageFromCVMat(marks);
}

// Mean error of the cut-out laid on mid grey against the true subject laid
// on it by the true alpha, over the rim: where the true alpha is partial
// (`byTruth`), or where the cut-out's own feathering is (the band the app
// can clean). `colourOnly` lays the cut-out's colours by the true alpha, so
// that only colour errors count.
double rimError(const SoftComposite& c, const QImage& cutout, bool byTruth, bool colourOnly) {
    double sum = 0;
    long count = 0;
    for (int y = 0; y < c.alpha.rows; ++y) {
        const uchar* px = cutout.constScanLine(y);
        for (int x = 0; x < c.alpha.cols; ++x, px += 4) {
            const float a = c.alpha.at<float>(y, x);
            const bool rim = byTruth ? a > 0.02f && a < 0.98f : px[3] != 0 && px[3] != 255;
            if (!rim || (colourOnly && px[3] == 0))
                continue;
            const cv::Vec3b& f = c.subject.at<cv::Vec3b>(y, x);
            const double shownAlpha = px[3] / 255.0;
            for (int k = 0; k < 3; ++k) {
                // Premultiplied: the colour already carries its alpha.
                const double shown = colourOnly ? a * px[k] / shownAlpha + (1.0 - a) * 128.0
                                                : px[k] + (1.0 - shownAlpha) * 128.0;
                const double truth = a * f[k] + (1.0 - a) * 128.0;
                sum += std::abs(shown - truth);
            }
            ++count;
        }
    }
    return count ? sum / (3.0 * double(count)) : 0.0;
}

// The app's cut-out of soft-edged composites from true marks, put on a new
// backdrop, with and without edge colour cleaning.
void haloProof() {
    std::printf("rim error on a new backdrop (mean per channel, 8-bit), plain -> cleaned:\n");
    for (const double softness : {1.0, 2.5}) {
        // [metric][clean]: feathered band, true soft band, colour only
        double error[3][2] = {};
        for (int s = 0; s < kSceneCount; ++s) {
            const SoftComposite c =
                softComposite(makeScene(sceneSeed(s)), makeScene(kFirstSeed + 100 + s), softness);
            const QImage photo = imageFromCVMat(c.photo);
            const QImage marks = trueMarks(c);
            for (const bool clean : {false, true}) {
                LQTileManager manager;
                manager.setEdgeBlurRadius(4);
                manager.setCleansEdgeColours(clean);
                const QImage cut = manager.grabcutImage(photo, marks)
                                       .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
                error[0][clean] += rimError(c, cut, false, false) / kSceneCount;
                error[1][clean] += rimError(c, cut, true, false) / kSceneCount;
                error[2][clean] += rimError(c, cut, false, true) / kSceneCount;
            }
        }
        const char* names[] = {
            "cut-out's feathered band:", "true soft band:", "colours by the true alpha:"};
        for (int m = 0; m < 3; ++m)
            std::printf("  edge sigma %.1f, %-27s %.2f -> %.2f (%.1fx lower)\n", softness, names[m],
                        error[m][0], error[m][1],
                        error[m][1] > 0 ? error[m][0] / error[m][1] : 0.0);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // An optional folder receives the scenes and marks, to look at them.
    if (argc > 1 && QByteArray(argv[1]) == "--halo") {
        haloProof();
        return 0;
    }
    const QString dumpDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const std::vector<Method> all = methods();
    // sums[method][style]
    std::vector<std::vector<Score>> sums(all.size(), std::vector<Score>(std::size(kStyles)));
    for (int s = 0; s < kSceneCount; ++s) {
        const GeneratedScene scene = makeScene(sceneSeed(s));
        const QImage photo = imageFromCVMat(scene.photo);
        for (size_t st = 0; st < std::size(kStyles); ++st) {
            const QImage marks = marksFor(scene, kStyles[st], marksSeed(s, kStyles[st]));
            if (!dumpDir.isEmpty()) {
                const QString stem = QStringLiteral("%1/scene%2").arg(dumpDir).arg(s);
                photo.save(stem + QStringLiteral(".png"));
                marks.save(stem + QLatin1Char('_') + QLatin1String(styleName(kStyles[st])) +
                           QStringLiteral(".png"));
            }
            for (size_t m = 0; m < all.size(); ++m) {
                const Score score = scoreOf(all[m].cut(photo, scene.photo, marks), scene.subject);
                sums[m][st].iou += score.iou / kSceneCount;
                sums[m][st].wrongShare += score.wrongShare / kSceneCount;
            }
        }
    }
    std::printf("%d scenes of %dx%d; mean IoU / share of wrong pixels\n", kSceneCount,
                kSceneSize.width, kSceneSize.height);
    std::printf("%-36s %16s %16s %16s\n", "", "sparse", "dense", "lasso");
    QJsonObject json;
    for (size_t m = 0; m < all.size(); ++m) {
        std::printf("%-36s", all[m].name);
        QJsonObject row;
        for (size_t st = 0; st < std::size(kStyles); ++st) {
            std::printf("   %6.3f / %5.3f", sums[m][st].iou, sums[m][st].wrongShare);
            row[QLatin1String(styleName(kStyles[st]))] =
                QJsonObject{{"iou", sums[m][st].iou}, {"wrong", sums[m][st].wrongShare}};
        }
        std::printf("\n");
        json[QLatin1String(all[m].name)] = row;
    }
    std::printf("%s\n", QJsonDocument(json).toJson(QJsonDocument::Compact).constData());
    haloProof();
    return 0;
}
