// Measures how well the first pass cuts out generated scenes with known true
// masks, for the three ways people mark a photo (a stroke or two per side, a
// handful per side, remove colour over everything outside a band), and how
// other labellings of the unmarked pixels would fare: a table, then one JSON line.

#include "EdgeColourCleaning.h"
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

// Below the first-pass budget, so the first pass sees every pixel.
const cv::Size kSceneSize(400, 300);
constexpr int kSceneCount = 8;
constexpr uint64_t kFirstSeed = 7001;
const QColor kKeepColour(0, 204, 0);
const QColor kRemoveColour(204, 0, 0);
// A user's brush at fit zoom covers about this fraction of the longer side.
constexpr double kBrushFraction = 1.0 / 64.0;

enum class Style { Sparse, Dense, Lasso };
const Style kStyles[] = {Style::Sparse, Style::Dense, Style::Lasso};
const char* styleName(Style style) {
    return style == Style::Sparse ? "sparse" : style == Style::Dense ? "dense" : "lasso";
}

struct GeneratedScene {
    cv::Mat photo;      // CV_8UC3, RGB
    cv::Mat subject;    // CV_8UC1, 255 on the subject
    cv::Mat foreground; // CV_8UC3, RGB: the subject's look, also beyond its outline
};

// ---- scenes ----

cv::Vec3d randomColour(cv::RNG& rng) {
    return cv::Vec3d(rng.uniform(20, 235), rng.uniform(20, 235), rng.uniform(20, 235));
}

// A colour at least `apart` from each of `others`: subjects usually stand out
// from most of their background, though not from all of it.
cv::Vec3d colourApartFrom(const std::vector<cv::Vec3d>& others, double apart, cv::RNG& rng) {
    for (;;) {
        const cv::Vec3d colour = randomColour(rng);
        bool clear = true;
        for (const cv::Vec3d& other : others)
            clear = clear && cv::norm(colour - other) >= apart;
        if (clear)
            return colour;
    }
}

// A region's look: a gradient between two colours, patches of further colours
// and fine texture, as in photographed clothing, walls or foliage. Colours
// near `avoid` are not used.
cv::Mat texturedRegion(std::vector<cv::Vec3d>& used, const std::vector<cv::Vec3d>& avoid,
                       int patches, cv::RNG& rng) {
    auto pick = [&] {
        used.push_back(colourApartFrom(avoid, 70.0, rng));
        return used.back();
    };
    cv::Mat region(kSceneSize, CV_32FC3);
    const cv::Vec3d from = pick(), to = pick();
    const double angle = rng.uniform(0.0, CV_PI);
    const cv::Point2d axis(std::cos(angle), std::sin(angle));
    const double span = std::abs(axis.x) * kSceneSize.width + std::abs(axis.y) * kSceneSize.height;
    for (int y = 0; y < region.rows; ++y)
        for (int x = 0; x < region.cols; ++x) {
            const double t = std::clamp((x * axis.x + y * axis.y) / span + 0.5, 0.0, 1.0);
            region.at<cv::Vec3f>(y, x) = cv::Vec3f(from * (1 - t) + to * t);
        }
    for (int i = 0; i < patches; ++i) {
        const cv::Point centre(rng.uniform(0, kSceneSize.width), rng.uniform(0, kSceneSize.height));
        const cv::Size axes(rng.uniform(20, 110), rng.uniform(20, 90));
        cv::ellipse(region, centre, axes, rng.uniform(0, 180), 0, 360, cv::Scalar(pick()),
                    cv::FILLED, cv::LINE_AA);
    }
    cv::Mat texture(kSceneSize, CV_32FC3);
    rng.fill(texture, cv::RNG::NORMAL, 0.0, rng.uniform(6.0, 16.0));
    cv::GaussianBlur(texture, texture, cv::Size(), 1.2);
    return region + texture;
}

// A blob with a wavy outline around the middle of the frame.
cv::Mat subjectShape(cv::RNG& rng) {
    const cv::Point2d centre(kSceneSize.width * rng.uniform(0.4, 0.6),
                             kSceneSize.height * rng.uniform(0.4, 0.6));
    const double radius = kSceneSize.height * rng.uniform(0.25, 0.36);
    const double a1 = rng.uniform(0.05, 0.2), a2 = rng.uniform(0.03, 0.1);
    const int k1 = rng.uniform(2, 5), k2 = rng.uniform(5, 11);
    const double p1 = rng.uniform(0.0, 6.28), p2 = rng.uniform(0.0, 6.28);
    const double stretch = rng.uniform(0.8, 1.4);
    std::vector<cv::Point> outline;
    for (int i = 0; i < 360; ++i) {
        const double t = i * CV_PI / 180.0;
        const double r = radius * (1 + a1 * std::sin(k1 * t + p1) + a2 * std::sin(k2 * t + p2));
        outline.emplace_back(int(centre.x + stretch * r * std::cos(t)),
                             int(centre.y + r * std::sin(t)));
    }
    cv::Mat shape(kSceneSize, CV_8UC1, cv::Scalar(0));
    cv::fillPoly(shape, std::vector<std::vector<cv::Point>>{outline}, cv::Scalar(255));
    return shape;
}

GeneratedScene makeScene(uint64_t seed) {
    cv::RNG rng(seed);
    std::vector<cv::Vec3d> backgroundColours, subjectColours;
    const cv::Mat background = texturedRegion(backgroundColours, {}, rng.uniform(2, 5), rng);
    const cv::Mat foreground =
        texturedRegion(subjectColours, backgroundColours, rng.uniform(1, 3), rng);
    const cv::Mat subject = subjectShape(rng);
    // A soft edge, as a lens draws it.
    cv::Mat alpha;
    subject.convertTo(alpha, CV_32F, 1.0 / 255);
    cv::GaussianBlur(alpha, alpha, cv::Size(), 1.5);
    cv::Mat alpha3;
    cv::merge(std::vector<cv::Mat>{alpha, alpha, alpha}, alpha3);
    const cv::Mat blended = foreground.mul(alpha3) + background.mul(cv::Scalar::all(1) - alpha3);
    cv::Mat photo, foreground8;
    blended.convertTo(photo, CV_8UC3);
    foreground.convertTo(foreground8, CV_8UC3);
    return {photo, subject, foreground8};
}

// ---- marks ----

double brushWidth() {
    return std::max(kSceneSize.width, kSceneSize.height) * kBrushFraction;
}

// A wandering stroke of a few segments that stays where `allowed` is set.
// The first keep stroke starts at the subject's middle, as people begin there.
std::vector<QPointF> strokeWithin(const cv::Mat& allowed, bool fromMiddle, cv::RNG& rng) {
    std::vector<cv::Point> candidates;
    cv::findNonZero(allowed, candidates);
    if (candidates.empty())
        return {};
    std::vector<QPointF> points;
    cv::Point start = candidates[size_t(rng.uniform(0, int(candidates.size())))];
    if (fromMiddle) {
        cv::Mat distance;
        cv::distanceTransform(allowed, distance, cv::DIST_L2, 3);
        cv::minMaxLoc(distance, nullptr, nullptr, nullptr, &start);
    }
    points.emplace_back(start.x, start.y);
    double heading = rng.uniform(0.0, 2 * CV_PI);
    const int segments = rng.uniform(1, 4);
    for (int s = 0, tries = 0; s < segments && tries < 40; ++tries) {
        const double length = rng.uniform(40.0, 150.0);
        const QPointF next =
            points.back() + QPointF(length * std::cos(heading), length * std::sin(heading));
        bool inside = true;
        for (double t = 0.1; t <= 1.0 && inside; t += 0.1) {
            const QPointF p = points.back() * (1 - t) + next * t;
            const cv::Point q(int(p.x()), int(p.y()));
            inside = q.inside(cv::Rect(cv::Point(), allowed.size())) && allowed.at<uchar>(q);
        }
        if (inside) {
            points.push_back(next);
            ++s;
        }
        heading += rng.uniform(-1.2, 1.2);
    }
    return points;
}

// Where a stroke's centre line may go: `region` kept clear of its outline.
cv::Mat innerPart(const cv::Mat& region, double margin) {
    cv::Mat distance;
    cv::distanceTransform(region, distance, cv::DIST_L2, 3);
    return distance > margin;
}

QImage marksFor(const GeneratedScene& scene, Style style, uint64_t seed) {
    cv::RNG rng(seed);
    QImage marks(kSceneSize.width, kSceneSize.height, QImage::Format_RGBA8888_Premultiplied);
    marks.fill(Qt::transparent);
    QPainter painter(&marks);
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = brushWidth();
    const double margin = width * 1.5;
    const cv::Mat keepArea = innerPart(scene.subject, margin);
    // People paint the background they want gone near the subject, not in
    // the far corners.
    cv::Mat toSubject;
    cv::distanceTransform(255 - scene.subject, toSubject, cv::DIST_L2, 3);
    const cv::Mat removeArea =
        (toSubject > margin) & (toSubject < 0.22 * std::min(kSceneSize.width, kSceneSize.height));
    if (style == Style::Lasso) {
        // Remove colour over everything outside a band hugging the subject.
        const double band = rng.uniform(8.0, 24.0);
        cv::Mat outside;
        cv::distanceTransform(255 - scene.subject, outside, cv::DIST_L2, 3);
        QImage cover(kSceneSize.width, kSceneSize.height, QImage::Format_Grayscale8);
        for (int y = 0; y < cover.height(); ++y)
            for (int x = 0; x < cover.width(); ++x)
                cover.scanLine(y)[x] = outside.at<float>(y, x) > band ? 255 : 0;
        QImage removeLayer(marks.size(), QImage::Format_RGBA8888_Premultiplied);
        removeLayer.fill(kRemoveColour);
        removeLayer.setAlphaChannel(cover);
        painter.drawImage(0, 0, removeLayer);
    }
    const int keepStrokes = style == Style::Dense ? rng.uniform(4, 7) : rng.uniform(1, 3);
    const int removeStrokes = style == Style::Dense   ? rng.uniform(4, 7)
                              : style == Style::Lasso ? 0
                                                      : rng.uniform(1, 3);
    for (int i = 0; i < keepStrokes + removeStrokes; ++i) {
        const bool keep = i < keepStrokes;
        const std::vector<QPointF> points = strokeWithin(keep ? keepArea : removeArea, i == 0, rng);
        painter.setPen(QPen(keep ? kKeepColour : kRemoveColour, width, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        painter.drawPolyline(QPolygonF(QList<QPointF>(points.begin(), points.end())));
    }
    return marks;
}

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
    const GeneratedScene scene = makeScene(kFirstSeed + uint64_t(s));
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

// Marks a careful user would give: keep inside the rim, remove outside it.
QImage trueMarks(const SoftComposite& c) {
    cv::Mat inside = c.alpha == 255, outside = c.alpha == 0;
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(9, 9));
    cv::erode(inside, inside, kernel);
    cv::erode(outside, outside, kernel);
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
void addPipelineFigures(const SoftComposite& c, const cv::Mat& backdrop,
                        const std::vector<int>& blurs, std::vector<HaloFigures>& sums) {
    LQTileManager manager;
    manager.grabcutImage(imageFromCVMat(c.photo), trueMarks(c));
    LQTileManager::BlurSource source = manager.blurSource();
    const cv::Mat grey(c.photo.size(), CV_8UC3, cv::Scalar::all(128));
    for (size_t i = 0; i < blurs.size(); ++i) {
        cv::Mat cut[2];
        for (const bool clean : {false, true}) {
            source.cleanEdges = clean;
            const QImage image = LQTileManager::blurredCutout(source, blurs[i])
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
        const std::vector<int> blurs = {int(LQTileManager::kDefaultEdgeBlurRadius),
                                        fixture.matchedBlur};
        std::vector<HaloFigures> sums(blurs.size());
        Pair trueAlpha;
        for (int s = 0; s < kSceneCount; ++s) {
            const SoftComposite c = fixture.make(s);
            const cv::Mat backdrop = makeScene(kFirstSeed + 200 + uint64_t(s)).photo;
            addPipelineFigures(c, backdrop, blurs, sums);
            addTrueAlphaFigures(c, backdrop, trueAlpha);
        }
        std::printf("%s\n", fixture.name);
        const double n = kSceneCount;
        std::printf("  cleaned with the true alpha, on the backdrop, true soft band:\n");
        Pair{trueAlpha.plain / n, trueAlpha.cleaned / n}.print("");
        for (size_t i = 0; i < blurs.size(); ++i) {
            const HaloFigures& f = sums[i];
            std::printf("  through the pipeline, edge blur %d: alpha error %.2f\n", blurs[i],
                        f.alphaError / n);
            Pair{f.backdrop.plain / n, f.backdrop.cleaned / n}.print("on the backdrop:");
            Pair{f.backdrop.plain / n, f.trueColours / n}.print("  with the true subject colours:");
            Pair{f.grey.plain / n, f.grey.cleaned / n}.print("on mid grey:");
            Pair{f.colours.plain / n, f.colours.cleaned / n}.print(
                "colours laid by the true alpha:");
        }
    }
    timeCleaning();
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
        const GeneratedScene scene = makeScene(kFirstSeed + uint64_t(s));
        const QImage photo = imageFromCVMat(scene.photo);
        for (size_t st = 0; st < std::size(kStyles); ++st) {
            const QImage marks = marksFor(scene, kStyles[st], kFirstSeed * 31 + s * 7 + st);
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
