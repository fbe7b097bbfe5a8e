/*
 * Generates photos whose true masks are known and paints marks on them, drawing all randomness
 * from generators seeded by the caller. makeScene blends a textured foreground over a textured
 * background through a softened subject shape. marksFor derives from the hard shape the areas
 * where strokes may run, then lets each stroke wander inside its area. Every draw advances the
 * generator, so the order of draws is part of the result: adding or moving one changes what
 * follows for the same seed.
 */
#include "DevelopmentSet.h"

#include "BenchScene.h"

#include <QPainter>
#include <QPolygonF>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessivo {

namespace {

// ---- scenes ----

cv::Vec3d randomColour(cv::RNG& rng) {
    // Integer draws exclude the upper bound, so channels run from 20 to 234, which leaves the
    // texture some room before it clips.
    return cv::Vec3d(rng.uniform(20, 235), rng.uniform(20, 235), rng.uniform(20, 235));
}

// A region's look: a gradient between two colours, patches of further colours
// and fine texture, as in photographed clothing, walls or foliage. Colours
// near `avoid` are not used.
cv::Mat texturedRegion(std::vector<cv::Vec3d>& used, const std::vector<cv::Vec3d>& avoid,
                       int patches, cv::RNG& rng) {
    // Each colour is recorded in `used`, so the background's list can serve as `avoid` for the
    // subject. Colours within one region are not kept apart from each other.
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
    // The blur ties neighbouring pixels together into grain and lowers the contrast below the
    // sigma drawn.
    cv::GaussianBlur(texture, texture, cv::Size(), 1.2);
    // Values may fall outside 0 to 255 here; they stay floating point until makeScene converts to
    // 8 bits, which clamps them.
    return region + texture;
}

} // namespace

// A colour at least `apart` from each of `others`: subjects usually stand out
// from most of their background, though not from all of it.
cv::Vec3d colourApartFrom(const std::vector<cv::Vec3d>& others, double apart, cv::RNG& rng) {
    // Draws again until a colour fits, with no limit on tries, so `others` and `apart` must leave
    // room among the possible colours. With no others the first draw is taken.
    for (;;) {
        const cv::Vec3d colour = randomColour(rng);
        bool clear = true;
        for (const cv::Vec3d& other : others)
            clear = clear && cv::norm(colour - other) >= apart;
        if (clear)
            return colour;
    }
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
        // Whole wave counts k1 and k2 make the outline meet itself after 360 degrees. The
        // amplitudes add up to less than 0.3, so r stays positive and the outline cannot fold
        // through the centre.
        const double r = radius * (1 + a1 * std::sin(k1 * t + p1) + a2 * std::sin(k2 * t + p2));
        outline.emplace_back(int(centre.x + stretch * r * std::cos(t)),
                             int(centre.y + r * std::sin(t)));
    }
    cv::Mat shape(kSceneSize, CV_8UC1, cv::Scalar(0));
    // A wide blob can pass the frame's edge: radius 108 and stretch 1.4 alone reach 151 pixels
    // sideways, from a centre that may lie at x = 160. fillPoly clips what lies outside.
    cv::fillPoly(shape, std::vector<std::vector<cv::Point>>{outline}, cv::Scalar(255));
    return shape;
}

namespace {

// ---- marks ----

double brushWidth() {
    // 400 / 64 = 6.25 pixels.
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
        // The largest distance to the area's border marks its middle, even for a shape whose
        // centroid would lie elsewhere.
        cv::Mat distance;
        cv::distanceTransform(allowed, distance, cv::DIST_L2, 3);
        cv::minMaxLoc(distance, nullptr, nullptr, nullptr, &start);
    }
    points.emplace_back(start.x, start.y);
    double heading = rng.uniform(0.0, 2 * CV_PI);
    const int segments = rng.uniform(1, 4);
    // `s` counts the segments that fit, `tries` every attempt, so a narrow area ends the loop
    // after 40 tries with fewer segments than drawn.
    for (int s = 0, tries = 0; s < segments && tries < 40; ++tries) {
        const double length = rng.uniform(40.0, 150.0);
        const QPointF next =
            points.back() + QPointF(length * std::cos(heading), length * std::sin(heading));
        bool inside = true;
        // Checks ten points, a tenth of the segment apart, which is 15 pixels for a length of 150.
        // The bounds test must come first, as at() may not be called outside the matrix.
        for (double t = 0.1; t <= 1.0 && inside; t += 0.1) {
            const QPointF p = points.back() * (1 - t) + next * t;
            const cv::Point q(int(p.x()), int(p.y()));
            inside = q.inside(cv::Rect(cv::Point(), allowed.size())) && allowed.at<uchar>(q);
        }
        if (inside) {
            points.push_back(next);
            ++s;
        }
        // Turns after a failure too, by up to 1.2 radians either way; otherwise a stroke facing
        // the border would keep trying the same direction.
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

} // namespace

const char* styleName(Style style) {
    return style == Style::Sparse ? "sparse" : style == Style::Dense ? "dense" : "lasso";
}

uint64_t sceneSeed(int index) {
    return kFirstSeed + uint64_t(index);
}

uint64_t marksSeed(int index, Style style) {
    // The step of 7 per scene is larger than the highest style value, 2, so no two pairs of scene
    // and style share a seed: scene 0 ends at +2 and scene 1 starts at +7.
    return kFirstSeed * 31 + uint64_t(index) * 7 + uint64_t(style);
}

GeneratedScene makeScene(uint64_t seed) {
    cv::RNG rng(seed);
    std::vector<cv::Vec3d> backgroundColours, subjectColours;
    // The background comes first because it fills backgroundColours, which the subject's colours
    // must avoid.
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
    // The mask returned is the hard shape, not the blurred alpha, so a pixel on the soft rim still
    // counts wholly as subject or background.
    return {photo, subject, foreground8};
}

QImage marksFor(const GeneratedScene& scene, Style style, uint64_t seed) {
    cv::RNG rng(seed);
    QImage marks(kSceneSize.width, kSceneSize.height, QImage::Format_RGBA8888_Premultiplied);
    marks.fill(Qt::transparent);
    QPainter painter(&marks);
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = brushWidth();
    // With a brush of 6.25 the margin is 9.375; paint reaches 3.125 to each side of the centre
    // line, which leaves about 6 pixels to the outline.
    const double margin = width * 1.5;
    const cv::Mat keepArea = innerPart(scene.subject, margin);
    // People paint the background they want gone near the subject, not in
    // the far corners.
    cv::Mat toSubject;
    // Inverting makes the subject zero, so each background pixel holds its distance to the
    // subject. The upper limit is 0.22 * 300 = 66 pixels.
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
        // The cover's grey becomes alpha: 255 keeps the remove colour, 0 leaves the subject and
        // its band unpainted.
        removeLayer.setAlphaChannel(cover);
        painter.drawImage(0, 0, removeLayer);
    }
    // Dense gives 4 to 6 strokes per side, the others 1 or 2. Lasso needs no remove strokes, as
    // its cover already carries that colour.
    const int keepStrokes = style == Style::Dense ? rng.uniform(4, 7) : rng.uniform(1, 3);
    const int removeStrokes = style == Style::Dense   ? rng.uniform(4, 7)
                              : style == Style::Lasso ? 0
                                                      : rng.uniform(1, 3);
    for (int i = 0; i < keepStrokes + removeStrokes; ++i) {
        const bool keep = i < keepStrokes;
        // There is at least one keep stroke and they come first, so stroke 0, the one begun in the
        // middle, is a keep stroke.
        const std::vector<QPointF> points = strokeWithin(keep ? keepArea : removeArea, i == 0, rng);
        painter.setPen(QPen(keep ? kKeepColour : kRemoveColour, width, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        painter.drawPolyline(QPolygonF(QList<QPointF>(points.begin(), points.end())));
    }
    return marks;
}

} // namespace tessivo
