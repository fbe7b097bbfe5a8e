// Measures how well the first pass cuts out generated scenes with known true
// masks, for the three ways people mark a photo (a stroke or two per side, a
// handful per side, remove colour over everything outside a band), and how
// other labellings of the unmarked pixels would fare: a table, then one JSON line.
// With --photos, the whole cut-out on real photos instead (RealPhotoBench.h).

#include "CoreAgreement.h"
#include "CutoutEngine.h"
#include "DevelopmentSet.h"
#include "EdgeColourCleaning.h"
#include "GrabCutSegmenter.h"
#include "ImageOpenCV.h"
#include "MattingBench.h"
#include "RealPhotoBench.h"

#include <QCommandLineParser>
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
#include <optional>
#include <vector>

using namespace tessivo;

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
    CutoutEngine manager;
    manager.runFirstPass(photo, marks);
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
    GrabCutSegmenter reader;
    cv::Mat labels = reader.labelsFromMarks(marks);
    if (labels.empty())
        return {cv::Mat(rgb.size(), CV_8UC1, cv::Scalar(cv::GC_FGD)), 0};
    if (cv::countNonZero(labels == cv::GC_BGD) > 0 && cv::countNonZero(labels == cv::GC_FGD) > 0) {
        // Undo the engine's own choice: every pixel that is not marked.
        labels.setTo(cv::GC_PR_FGD, labels == cv::GC_PR_BGD);
        labelling(labels);
    }
    cv::Mat bg, fg;
    cv::grabCut(rgb, labels, cv::Rect(), bg, fg, GrabCutSegmenter::kIterationCount,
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

// A subject with a known soft alpha over another photo: `photo` is their mix.
struct SoftComposite {
    cv::Mat photo;   // CV_8UC3 RGB
    cv::Mat alpha;   // CV_8UC1, 255 opaque: the true alpha, exactly as mixed
    cv::Mat subject; // CV_8UC3 RGB, the subject's own colours
};

SoftComposite softComposite(const cv::Mat& subject, const cv::Mat& background,
                            const cv::Mat& softAlpha) {
    SoftComposite c;
    softAlpha.convertTo(c.alpha, CV_8UC1, 255.0);
    c.subject = subject;
    c.photo.create(subject.size(), CV_8UC3);
    for (int y = 0; y < c.photo.rows; ++y)
        for (int x = 0; x < c.photo.cols; ++x) {
            const double a = c.alpha.at<uchar>(y, x) / 255.0;
            const cv::Vec3d mixed = a * cv::Vec3d(subject.at<cv::Vec3b>(y, x)) +
                                    (1.0 - a) * cv::Vec3d(background.at<cv::Vec3b>(y, x));
            c.photo.at<cv::Vec3b>(y, x) = cv::Vec3b(mixed);
        }
    return c;
}

cv::Mat unitAlpha(const cv::Mat& shape) {
    cv::Mat alpha;
    shape.convertTo(alpha, CV_32F, 1.0 / 255.0);
    return alpha;
}

// The subject of one textured scene, its rim softened like a slightly
// defocused lens (gaussian, `sigma`), over the photo of another. The
// subject's own look, not the scene's photo, lies under the rim: a subject
// does not change colour where its edge happens to be.
SoftComposite texturedComposite(int s, double sigma) {
    const GeneratedScene scene = makeScene(sceneSeed(s));
    cv::Mat alpha = unitAlpha(scene.subject);
    cv::GaussianBlur(alpha, alpha, cv::Size(), sigma);
    return softComposite(scene.foreground, makeScene(kFirstSeed + 100 + uint64_t(s)).photo, alpha);
}

// A smooth region: a gradient between two colours with a gentle shading.
cv::Mat smoothRegion(const cv::Vec3d& from, const cv::Vec3d& to, cv::RNG& rng) {
    cv::Mat region(kSceneSize, CV_8UC3);
    const double angle = rng.uniform(0.0, CV_PI), wave = rng.uniform(0.01, 0.03);
    for (int y = 0; y < region.rows; ++y)
        for (int x = 0; x < region.cols; ++x) {
            const double t = std::clamp(
                (x * std::cos(angle) + y * std::sin(angle)) / kSceneSize.width + 0.5, 0.0, 1.0);
            const double shade = 1.0 + 0.1 * std::sin(wave * (x + 2 * y));
            region.at<cv::Vec3b>(y, x) = cv::Vec3b((from * (1 - t) + to * t) * shade);
        }
    return region;
}

// A smooth subject over a smooth background with a lens-blurred rim
// `rimWidth` pixels wide, as a shallow depth of field draws it.
SoftComposite smoothComposite(int s, int rimWidth) {
    cv::RNG rng(kFirstSeed + 300 + uint64_t(s));
    std::vector<cv::Vec3d> colours;
    for (int i = 0; i < 4; ++i)
        colours.push_back(colourApartFrom(i < 2 ? std::vector<cv::Vec3d>{} : colours, 70.0, rng));
    const cv::Mat background = smoothRegion(colours[0], colours[1], rng);
    const cv::Mat subject = smoothRegion(colours[2], colours[3], rng);
    cv::Mat lens = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(rimWidth, rimWidth));
    lens.convertTo(lens, CV_32F, 1.0 / cv::countNonZero(lens));
    cv::Mat alpha;
    cv::filter2D(unitAlpha(subjectShape(rng)), alpha, -1, lens);
    return softComposite(subject, background, alpha);
}

// Marks from the true mask: every pixel marked by which side of the half
// alpha it lies on (`whole`), or as a careful user would give them, keep
// inside the rim and remove outside it, leaving the rim to GrabCut.
QImage trueMarks(const SoftComposite& c, bool whole) {
    cv::Mat inside = whole ? c.alpha >= 128 : c.alpha == 255;
    cv::Mat outside = whole ? c.alpha < 128 : c.alpha == 0;
    if (!whole) {
        const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(9, 9));
        cv::erode(inside, inside, kernel);
        cv::erode(outside, outside, kernel);
    }
    cv::Mat marks(c.alpha.size(), CV_8UC4, cv::Scalar(0, 0, 0, 0));
    marks.setTo(cv::Scalar(0, 204, 0, 255), inside);
    marks.setTo(cv::Scalar(204, 0, 0, 255), outside);
    return imageFromCVMat(marks);
}

cv::Mat partial(const cv::Mat& alpha) {
    return (alpha > 0) & (alpha < 255);
}

// The photo cut out by `alpha`, colours premultiplied, as the app stores it.
cv::Mat cutOutBy(const cv::Mat& photo, const cv::Mat& alpha) {
    cv::Mat cutout(photo.size(), CV_8UC4);
    for (int y = 0; y < photo.rows; ++y)
        for (int x = 0; x < photo.cols; ++x) {
            const int a = alpha.at<uchar>(y, x);
            const cv::Vec3b& p = photo.at<cv::Vec3b>(y, x);
            cutout.at<cv::Vec4b>(y, x) = cv::Vec4b(uchar(p[0] * a / 255), uchar(p[1] * a / 255),
                                                   uchar(p[2] * a / 255), uchar(a));
        }
    return cutout;
}

// Mean error over `band` (mean per channel, 8-bit) of `cutout` laid on
// `backdrop` against the true subject laid on it by the true alpha.
// `colourOnly` lays the cut-out's colours by the true alpha, so that only
// colour errors count.
double edgeError(const SoftComposite& c, const cv::Mat& cutout, const cv::Mat& backdrop,
                 const cv::Mat& band, bool colourOnly = false) {
    double sum = 0;
    long count = 0;
    for (int y = 0; y < band.rows; ++y)
        for (int x = 0; x < band.cols; ++x) {
            const cv::Vec4b& px = cutout.at<cv::Vec4b>(y, x);
            if (!band.at<uchar>(y, x) || (colourOnly && px[3] == 0))
                continue;
            const double a = c.alpha.at<uchar>(y, x) / 255.0, shownAlpha = px[3] / 255.0;
            const cv::Vec3b& f = c.subject.at<cv::Vec3b>(y, x);
            const cv::Vec3b& b = backdrop.at<cv::Vec3b>(y, x);
            for (int k = 0; k < 3; ++k) {
                // Premultiplied: the colour already carries its alpha.
                const double shown = colourOnly ? a * px[k] / shownAlpha + (1.0 - a) * b[k]
                                                : px[k] + (1.0 - shownAlpha) * b[k];
                sum += std::abs(shown - (a * f[k] + (1.0 - a) * b[k]));
            }
            ++count;
        }
    return count ? sum / (3.0 * double(count)) : 0.0;
}

double meanAlphaError(const SoftComposite& c, const cv::Mat& cutout, const cv::Mat& band) {
    std::vector<cv::Mat> channels;
    cv::split(cutout, channels);
    cv::Mat difference;
    cv::absdiff(channels[3], c.alpha, difference);
    return cv::mean(difference, band)[0];
}

struct Fixture {
    const char* name;
    std::function<SoftComposite(int s)> make;
    int matchedBlur; // the edge blur whose filter window is about as wide as the rim
};

// Plain and cleaned errors of one metric, summed over the scenes.
struct Pair {
    double plain = 0, cleaned = 0;
    void print(const char* name) const {
        std::printf("    %-40s %6.2f -> %5.2f (%.1fx lower)\n", name, plain, cleaned,
                    cleaned > 0 ? plain / cleaned : 0.0);
    }
};

struct HaloFigures {
    double alphaError = 0;
    Pair grey, backdrop, colours;
    // On the backdrop, with the subject's true colours under the app's alpha:
    // the alpha's own share of the error, which no colour can take away.
    double trueColours = 0;
};

// One composite through the app's pipeline from true marks: a run, then the
// cut-out feathered at each of `blurs`, plain and cleaned, laid on mid grey
// and on `backdrop` and compared over the edge band: where the true alpha
// is partial or the cut-out is feathered.
void addPipelineFigures(const SoftComposite& c, const cv::Mat& backdrop, bool wholeMarks,
                        bool detailed, const std::vector<int>& blurs,
                        std::vector<HaloFigures>& sums) {
    CutoutEngine manager;
    manager.setDetailedEdges(detailed);
    manager.runFirstPass(imageFromCVMat(c.photo), trueMarks(c, wholeMarks));
    BlurSource source = manager.blurSource();
    const cv::Mat grey(c.photo.size(), CV_8UC3, cv::Scalar::all(128));
    for (size_t i = 0; i < blurs.size(); ++i) {
        cv::Mat cut[2];
        for (const bool clean : {false, true}) {
            source.cleanEdges = clean;
            const QImage image = CutoutEngine::blurredCutout(source, blurs[i])
                                     .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
            cut[clean] =
                cv::Mat(image.height(), image.width(), CV_8UC4,
                        const_cast<uchar*>(image.constBits()), size_t(image.bytesPerLine()))
                    .clone();
        }
        std::vector<cv::Mat> channels;
        cv::split(cut[0], channels);
        const cv::Mat band = partial(c.alpha) | partial(channels[3]);
        HaloFigures& f = sums[i];
        f.alphaError += meanAlphaError(c, cut[0], band);
        f.trueColours += edgeError(c, cutOutBy(c.subject, channels[3]), backdrop, band);
        for (const bool clean : {false, true}) {
            double& g = clean ? f.grey.cleaned : f.grey.plain;
            double& b = clean ? f.backdrop.cleaned : f.backdrop.plain;
            double& o = clean ? f.colours.cleaned : f.colours.plain;
            g += edgeError(c, cut[clean], grey, band);
            b += edgeError(c, cut[clean], backdrop, band);
            o += edgeError(c, cut[clean], backdrop, band, true);
        }
    }
}

// The cleaning alone: the composite cut out by its true alpha.
void addTrueAlphaFigures(const SoftComposite& c, const cv::Mat& backdrop, Pair& sum) {
    const cv::Mat plain = cutOutBy(c.photo, c.alpha);
    cv::Mat cleaned = plain.clone();
    cleanEdgeColours(c.photo, c.alpha, cleaned);
    sum.plain += edgeError(c, plain, backdrop, partial(c.alpha));
    sum.cleaned += edgeError(c, cleaned, backdrop, partial(c.alpha));
}

// What the cleaning costs on a 24-megapixel photo with a 13-pixel soft rim
// along a subject's outline.
void timeCleaning() {
    const cv::Size large(6000, 4000);
    const GeneratedScene scene = makeScene(kFirstSeed);
    cv::Mat shape, photo, lens = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(13, 13));
    cv::resize(scene.subject, shape, large, 0, 0, cv::INTER_NEAREST);
    cv::resize(scene.photo, photo, large, 0, 0, cv::INTER_LINEAR);
    lens.convertTo(lens, CV_32F, 1.0 / cv::countNonZero(lens));
    cv::Mat alpha;
    cv::filter2D(shape, alpha, -1, lens);
    cv::Mat cutout = cutOutBy(photo, alpha);
    const int64 start = cv::getTickCount();
    cleanEdgeColours(photo, alpha, cutout);
    std::printf("cleaning a %dx%d cut-out: %.2f s\n", large.width, large.height,
                double(cv::getTickCount() - start) / cv::getTickFrequency());
}

// Composites with known soft alphas cut out by the app from true marks and
// put on a new backdrop (another scene's photo), with and without edge
// colour cleaning, against the true subject on that backdrop.
void haloProof() {
    const Fixture fixtures[] = {
        {"textured scenes, gaussian rim sigma 1.0", [](int s) { return texturedComposite(s, 1.0); },
         2},
        {"textured scenes, gaussian rim sigma 2.5", [](int s) { return texturedComposite(s, 2.5); },
         5},
        {"smooth pair, lens-blurred rim 13 px", [](int s) { return smoothComposite(s, 13); }, 6},
    };
    std::printf("edge band = true alpha partial or cut-out feathered; errors are means per\n"
                "channel (8-bit) over the band, plain -> cleaned, %d scenes each\n",
                kSceneCount);
    for (const Fixture& fixture : fixtures) {
        const std::vector<int> blurs = {int(CutoutEngine::kDefaultEdgeBlurRadius),
                                        fixture.matchedBlur};
        // [detailed edges][whole marks][blur]
        std::vector<HaloFigures> sums[2][2];
        for (auto& edges : sums)
            for (auto& marks : edges)
                marks.resize(blurs.size());
        Pair trueAlpha;
        for (int s = 0; s < kSceneCount; ++s) {
            const SoftComposite c = fixture.make(s);
            const cv::Mat backdrop = makeScene(kFirstSeed + 200 + uint64_t(s)).photo;
            for (const bool detailed : {false, true})
                for (const bool whole : {false, true})
                    addPipelineFigures(c, backdrop, whole, detailed, blurs, sums[detailed][whole]);
            addTrueAlphaFigures(c, backdrop, trueAlpha);
        }
        std::printf("%s\n", fixture.name);
        const double n = kSceneCount;
        std::printf("  cleaned with the true alpha, on the backdrop, true soft band:\n");
        Pair{trueAlpha.plain / n, trueAlpha.cleaned / n}.print("");
        for (const bool whole : {false, true})
            for (size_t i = 0; i < blurs.size(); ++i) {
                const HaloFigures& f = sums[false][whole][i];
                std::printf("  through the pipeline, marks %s, edge blur %d: alpha error %.2f\n",
                            whole ? "= the true mask" : "off the rim", blurs[i], f.alphaError / n);
                Pair{f.backdrop.plain / n, f.backdrop.cleaned / n}.print("on the backdrop:");
                Pair{f.backdrop.plain / n, f.trueColours / n}.print(
                    "  with the true subject colours:");
                Pair{f.grey.plain / n, f.grey.cleaned / n}.print("on mid grey:");
                Pair{f.colours.plain / n, f.colours.cleaned / n}.print(
                    "colours laid by the true alpha:");
            }
        // A matted edge does not depend on the blur radius.
        for (const bool whole : {false, true}) {
            const HaloFigures& smooth = sums[false][whole][0];
            const HaloFigures& f = sums[true][whole][0];
            std::printf("  detailed edges, marks %s: alpha error %.2f\n",
                        whole ? "= the true mask" : "off the rim", f.alphaError / n);
            Pair{smooth.backdrop.plain / n, f.backdrop.cleaned / n}.print(
                "on the backdrop, smooth plain -> detailed cleaned:");
        }
    }
    timeCleaning();
}

// The first pass of every method on the generated scenes in each style.
void generatedScenes(const QString& dumpDir) {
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
}

// A whole number of at least `minimum`, or `fallback` when not given.
std::optional<int> countOption(const QCommandLineParser& parser, const QString& name, int minimum,
                               int fallback) {
    if (!parser.isSet(name))
        return fallback;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (ok && value >= minimum)
        return value;
    std::fprintf(stderr, "--%s needs a whole number >= %d\n", qPrintable(name), minimum);
    return std::nullopt;
}

std::optional<RealPhotoOptions> photoOptions(const QCommandLineParser& parser,
                                             const QString& dumpDir) {
    const std::optional<int> limit = countOption(parser, QStringLiteral("limit"), 1, 0);
    const std::optional<int> every = countOption(parser, QStringLiteral("every"), 1, 1);
    if (!limit || !every)
        return std::nullopt;
    return RealPhotoOptions{parser.value(QStringLiteral("photos")), dumpDir,
                            !parser.isSet(QStringLiteral("no-clicks")), *limit, *every};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Cut-out quality: the first pass on generated scenes, then the halo figures; or, with "
        "--photos, the whole cut-out on real photos with true masks."));
    parser.addHelpOption();
    parser.addOptions({
        {"halo", "Only the edge colour cleaning figures."},
        {"agreement",
         "Our GrabCut core against cv::grabCut on the same labels, on the generated scenes and, "
         "with --photos, on real photos."},
        {"photos", "A folder with photos/NAME.jpg and masks/NAME.png (255 = subject).", "DIR"},
        {"no-clicks", "With --photos: leave out the clicks."},
        {"limit", "With --photos: the first N photos only.", "N"},
        {"every", "With --photos: every K-th photo only.", "K"},
        {"matting",
         "A folder with photos/NAME.png, alpha/NAME.png (true mattes) and trimap/NAME.png: "
         "alpha errors of the edge.",
         "DIR"},
    });
    parser.addPositionalArgument(QStringLiteral("FOLDER"),
                                 QStringLiteral("Receives the scenes (or photos) and marks, to "
                                                "look at them."),
                                 QStringLiteral("[FOLDER]"));
    parser.process(app);
    const QString dumpDir = parser.positionalArguments().value(0);
    if (parser.isSet("agreement")) {
        const std::optional<int> limit = countOption(parser, QStringLiteral("limit"), 0, 0);
        const std::optional<int> every = countOption(parser, QStringLiteral("every"), 1, 1);
        if (!limit || !every)
            return 2;
        return runCoreAgreement({parser.value(QStringLiteral("photos")), *limit, *every});
    }
    if (parser.isSet("photos")) {
        const std::optional<RealPhotoOptions> options = photoOptions(parser, dumpDir);
        return options ? runRealPhotoBench(*options) : 2;
    }
    if (parser.isSet("matting"))
        return runMattingBench(parser.value(QStringLiteral("matting")));
    if (parser.isSet("halo")) {
        haloProof();
        return 0;
    }
    generatedScenes(dumpDir);
    haloProof();
    return 0;
}
