#include "RealPhotoSet.h"

#include "BenchScene.h"
#include "CutoutRunner.h"
#include "ImageFileIO.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace tessivo {

// ---- the set ----

RealPhotoSet::RealPhotoSet(const QString& dir, int limit, int every) : _dir(dir) {
    const QDir photos(QDir(dir).filePath(QStringLiteral("photos")));
    const QDir masks(QDir(dir).filePath(QStringLiteral("masks")));
    const QStringList files = photos.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    for (int i = 0; i < files.size(); i += std::max(1, every)) {
        const QString name = QFileInfo(files[i]).completeBaseName();
        if (!masks.exists(name + QStringLiteral(".png"))) {
            std::fprintf(stderr, "%s has no mask; left out\n", qPrintable(files[i]));
            continue;
        }
        _names.append(name);
        if (limit > 0 && _names.size() == limit)
            break;
    }
}

RealPhoto RealPhotoSet::load(const QString& name, QString* error) const {
    const QDir dir(_dir);
    LoadedImage loaded = loadPhoto(dir.filePath(QStringLiteral("photos/%1.jpg").arg(name)));
    const QImage mask = QImage(dir.filePath(QStringLiteral("masks/%1.png").arg(name)))
                            .convertToFormat(QImage::Format_Grayscale8);
    if (loaded.image.isNull() || mask.isNull() || mask.size() != loaded.image.size()) {
        *error = loaded.image.isNull() ? loaded.error
                 : mask.isNull()       ? QStringLiteral("unreadable mask")
                                       : QStringLiteral("the mask is not the photo's size");
        return {};
    }
    const cv::Mat grey(mask.height(), mask.width(), CV_8UC1, const_cast<uchar*>(mask.constBits()),
                       size_t(mask.bytesPerLine()));
    return {name, loaded.image, grey >= 128};
}

// ---- marks ----

QImage marksImage(const cv::Mat& marks) {
    QImage image(marks.cols, marks.rows, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    const QRgb keep = kKeepColour.rgba(), remove = kRemoveColour.rgba();
    for (int y = 0; y < marks.rows; ++y) {
        const uchar* row = marks.ptr<uchar>(y);
        for (int x = 0; x < marks.cols; ++x)
            if (row[x] != kNoMark)
                image.setPixel(x, y, row[x] == kKeepMark ? keep : remove);
    }
    return image;
}

namespace {

double diagonalOf(const cv::Mat& image) {
    return std::hypot(double(image.cols), double(image.rows));
}

// Distance of each non-zero pixel of `region` to the nearest zero pixel;
// with `borderIsOutline`, to the image's border too.
cv::Mat depthIn(const cv::Mat& region, bool borderIsOutline) {
    cv::Mat depth;
    if (!borderIsOutline) {
        cv::distanceTransform(region, depth, cv::DIST_L2, cv::DIST_MASK_PRECISE);
        return depth;
    }
    cv::Mat padded;
    cv::copyMakeBorder(region, padded, 1, 1, 1, 1, cv::BORDER_CONSTANT, cv::Scalar(0));
    cv::distanceTransform(padded, depth, cv::DIST_L2, cv::DIST_MASK_PRECISE);
    return depth(cv::Rect(1, 1, region.cols, region.rows)).clone();
}

// How far each pixel lies from the subject's outline, on either side.
cv::Mat distanceToOutline(const cv::Mat& subject) {
    return depthIn(subject, false) + depthIn(subject == 0, false);
}

// How people mark in one style: on one side of the outline, how many
// strokes, the share of the pixels they cover, and how far from the outline
// their pixels lie on average (a share of the diagonal).
struct SidePlan {
    int strokes = 0;
    double coverage = 0;
    double distance = 0;
};

struct StylePlan {
    SidePlan keep, remove;
    double slip = 0;        // share of keep-stroke pixels that spill onto the background
    double lassoMargin = 0; // remove colour beyond this share of the diagonal; 0: no lasso
};

StylePlan planOf(Style style) {
    switch (style) {
    case Style::Sparse:
        return {{1, 0.003, 0.07}, {3, 0.010, 0.11}, 0.0, 0.0};
    case Style::Dense:
        return {{2, 0.011, 0.045}, {3, 0.015, 0.045}, 0.01, 0.0};
    case Style::Lasso:
        return {{1, 0.003, 0.07}, {}, 0.0, 0.03};
    }
    return {};
}

// A brush about as wide as the canvas's at fit zoom.
int brushRadius(const cv::Mat& subject) {
    return std::max(1, int(std::lround(diagonalOf(subject) / 160.0)));
}

// One side of the outline: how deep each pixel lies in it and which way is deeper.
struct Side {
    cv::Mat depth; // CV_32F
    cv::Mat dx, dy;
    double deepest = 0;
};

Side sideOf(const cv::Mat& region, bool borderIsOutline) {
    Side side;
    side.depth = depthIn(region, borderIsOutline);
    cv::Sobel(side.depth, side.dx, CV_32F, 1, 0);
    cv::Sobel(side.depth, side.dy, CV_32F, 0, 1);
    cv::minMaxLoc(side.depth, nullptr, &side.deepest);
    return side;
}

// Paints a round dab; returns how many pixels it newly gave `kind`.
int dab(cv::Mat& marks, cv::Point at, int radius, uchar kind) {
    const cv::Rect box = cv::Rect(at.x - radius, at.y - radius, 2 * radius + 1, 2 * radius + 1) &
                         cv::Rect(0, 0, marks.cols, marks.rows);
    const cv::Mat area = marks(box);
    const int before = cv::countNonZero(area == kind);
    cv::circle(marks, at, radius, cv::Scalar(kind), cv::FILLED);
    return cv::countNonZero(area == kind) - before;
}

// What one stroke aims at: the depth its centre line keeps to, the pixels
// it covers, its brush, and how far the hand travels at most.
struct StrokeGoal {
    double depth = 0;
    int pixels = 0;
    int radius = 1;
    int length = 0;
};

class StrokeWalk {
public:
    StrokeWalk(const Side& side, const StrokeGoal& goal, cv::Mat& marks, uchar kind)
        : _side(side), _goal(goal), _marks(marks), _kind(kind) {}

    // A freehand stroke: a smooth random walk that wobbles, keeps near the
    // goal's depth and turns away from the outline and the photo's edge.
    // Returns its centre line, empty when nowhere fits the brush.
    std::vector<cv::Point> draw(cv::RNG& rng) {
        const std::optional<cv::Point> start = startPoint(rng);
        if (!start)
            return {};
        int painted = dab(_marks, *start, _goal.radius, _kind);
        const double across = rng.uniform(0, 2) ? CV_PI / 2 : -CV_PI / 2;
        const double heading = deeperAt(*start) + across + rng.gaussian(0.15);
        int steps = 0;
        const std::vector<cv::Point> ahead = walk(*start, heading, painted, steps, rng);
        // Cut short: the stroke would have begun further back.
        const std::vector<cv::Point> behind = walk(*start, heading + CV_PI, painted, steps, rng);
        std::vector<cv::Point> line(behind.rbegin(), behind.rend());
        line.push_back(*start);
        line.insert(line.end(), ahead.begin(), ahead.end());
        return line;
    }

private:
    // Turn noise per pixel of travel: curves of a few dozen pixels' radius.
    static constexpr double kWobble = 0.012;
    // Turn per pixel toward the goal's depth when far off it.
    static constexpr double kSteer = 0.25;
    // A hand sweeps a curve, it does not draw curls.
    static constexpr double kMostTurn = CV_PI;

    // From `from` (not included) until the stroke has its pixels, is
    // blocked or has turned too far.
    std::vector<cv::Point> walk(const cv::Point& from, double heading, int& painted, int& steps,
                                cv::RNG& rng) {
        std::vector<cv::Point> line;
        cv::Point2d p(from);
        cv::Point last = from;
        const double initial = heading;
        double turn = 0;
        for (; steps < _goal.length && painted < _goal.pixels; ++steps) {
            turn = 0.9 * turn + rng.gaussian(kWobble);
            heading += turn + steering(last, heading);
            if (std::abs(heading - initial) > kMostTurn)
                break;
            const std::optional<cv::Point2d> next = nextPoint(p, heading);
            if (!next)
                break;
            p = *next;
            const cv::Point q(int(std::lround(p.x)), int(std::lround(p.y)));
            if (q != last) {
                line.push_back(q);
                painted += dab(_marks, q, _goal.radius, _kind);
                last = q;
            }
        }
        return line;
    }

    bool fits(const cv::Point& q) const {
        const int r = _goal.radius;
        return q.x >= r && q.y >= r && q.x < _marks.cols - r && q.y < _marks.rows - r &&
               _side.depth.at<float>(q) >= r + 0.5f;
    }

    double deeperAt(const cv::Point& q) const {
        return std::atan2(_side.dy.at<float>(q), _side.dx.at<float>(q));
    }

    double steering(const cv::Point& q, double heading) const {
        const float gx = _side.dx.at<float>(q), gy = _side.dy.at<float>(q);
        if (std::hypot(gx, gy) < 1e-3) // a ridge: no side is deeper
            return 0;
        const double off = (_goal.depth - _side.depth.at<float>(q)) / std::max(_goal.depth, 4.0);
        return kSteer * std::clamp(off, -1.0, 1.0) * std::sin(deeperAt(q) - heading);
    }

    // One pixel on; blocked, the hand veers a little more each time, toward
    // the deeper side first.
    std::optional<cv::Point2d> nextPoint(const cv::Point2d& p, double& heading) const {
        const cv::Point q(int(std::lround(p.x)), int(std::lround(p.y)));
        const double deeper = std::sin(deeperAt(q) - heading) >= 0 ? 1.0 : -1.0;
        for (int k = 0; k <= 6; ++k)
            for (const double sign : {deeper, -deeper}) {
                const double h = heading + sign * k * 0.2;
                const cv::Point2d next = p + cv::Point2d(std::cos(h), std::sin(h));
                if (fits(cv::Point(int(std::lround(next.x)), int(std::lround(next.y))))) {
                    heading = h;
                    return next;
                }
            }
        return std::nullopt;
    }

    // Near the goal's depth and, among a few random picks, the farthest
    // from the strokes of this kind so far: people spread their strokes.
    std::optional<cv::Point> startPoint(cv::RNG& rng) const {
        const int r = _goal.radius;
        cv::Mat fit = _side.depth >= r + 0.5;
        cv::Mat inner = cv::Mat::zeros(fit.size(), CV_8UC1);
        if (fit.cols > 2 * r && fit.rows > 2 * r)
            inner(cv::Rect(r, r, fit.cols - 2 * r, fit.rows - 2 * r)) = 255;
        fit &= inner;
        const double tolerance = std::max(1.5, 0.08 * _goal.depth);
        std::vector<cv::Point> candidates;
        cv::findNonZero(fit & (cv::abs(_side.depth - _goal.depth) <= tolerance), candidates);
        if (candidates.empty())
            cv::findNonZero(fit, candidates);
        if (candidates.empty())
            return std::nullopt;
        const bool earlier = cv::countNonZero(_marks == _kind) > 0;
        const cv::Mat apart = earlier ? depthIn(_marks != _kind, false) : cv::Mat();
        cv::Point best = candidates[size_t(rng.uniform(0, int(candidates.size())))];
        for (int i = 1; earlier && i < 16; ++i) {
            const cv::Point c = candidates[size_t(rng.uniform(0, int(candidates.size())))];
            if (apart.at<float>(c) > apart.at<float>(best))
                best = c;
        }
        return best;
    }

    const Side& _side;
    StrokeGoal _goal;
    cv::Mat& _marks;
    uchar _kind;
};

// The few deepest pixels of a side too thin for any stroke: a user zooms
// in and dabs there.
void dabDeepest(const Side& side, cv::Mat& marks, uchar kind) {
    std::vector<cv::Point> inside;
    cv::findNonZero(side.depth > 0, inside);
    const size_t count = std::min<size_t>(9, inside.size());
    std::partial_sort(inside.begin(), inside.begin() + long(count), inside.end(),
                      [&](const cv::Point& a, const cv::Point& b) {
                          return side.depth.at<float>(a) > side.depth.at<float>(b);
                      });
    for (size_t i = 0; i < count; ++i)
        marks.at<uchar>(inside[i]) = kind;
}

struct DrawnStroke {
    std::vector<cv::Point> line; // the centre line
    int radius = 1;
};

// Strokes on one side, their area shared out; a stroke cut short leaves
// its share to the next. Thin sides get a finer brush, strokes nearer the
// outline and no longer than the full brush would have drawn them, so they
// cover less.
std::vector<DrawnStroke> drawSide(const Side& side, const SidePlan& plan, bool overshoots,
                                  cv::Mat& marks, uchar kind, cv::RNG& rng) {
    std::vector<DrawnStroke> strokes;
    if (plan.strokes == 0)
        return strokes;
    const int fullRadius = brushRadius(marks);
    const int radius = std::min(fullRadius, int((side.deepest - 1.0) / 2.0));
    if (radius < 1) {
        dabDeepest(side, marks, kind);
        return strokes;
    }
    StrokeGoal goal;
    goal.radius = radius;
    goal.depth = std::clamp(plan.distance * diagonalOf(marks), radius + 1.0,
                            std::max(radius + 1.0, 0.75 * side.deepest));
    // An end that runs on over the outline crosses most of the goal's depth on this side.
    const int reserved = overshoots ? int(0.75 * goal.depth) * (2 * radius + 1) : 0;
    const int area = int(plan.coverage * double(marks.total())) - reserved;
    // Room for wobble and for crossing its own path.
    goal.length = 2 * area / plan.strokes / (2 * fullRadius + 1) + 20;
    for (int i = 0; i < plan.strokes; ++i) {
        const int left = area - cv::countNonZero(marks == kind);
        goal.pixels = left / (plan.strokes - i);
        std::vector<cv::Point> line = StrokeWalk(side, goal, marks, kind).draw(rng);
        if (!line.empty())
            strokes.push_back({std::move(line), radius});
    }
    if (cv::countNonZero(marks == kind) == 0)
        dabDeepest(side, marks, kind);
    return strokes;
}

// A keep stroke's end that runs on over the outline: from the stroke end
// nearest the outline, bending toward it, until `pixels` background pixels
// are marked keep.
void overshoot(const std::vector<DrawnStroke>& strokes, const cv::Mat& subject, int pixels,
               cv::Mat& marks) {
    if (strokes.empty() || pixels <= 0)
        return;
    const cv::Mat signedDepth = depthIn(subject, false) - depthIn(subject == 0, false);
    cv::Mat dx, dy;
    cv::Sobel(signedDepth, dx, CV_32F, 1, 0);
    cv::Sobel(signedDepth, dy, CV_32F, 0, 1);
    // The end, the point a few pixels before it, the brush.
    struct End {
        cv::Point at, before;
        int radius = 1;
    };
    std::optional<End> end;
    for (const DrawnStroke& stroke : strokes) {
        const std::vector<cv::Point>& line = stroke.line;
        const size_t back = std::min<size_t>(6, line.size() - 1);
        for (const End candidate : {End{line.front(), line[back], stroke.radius},
                                    End{line.back(), line[line.size() - 1 - back], stroke.radius}})
            if (!end || signedDepth.at<float>(candidate.at) < signedDepth.at<float>(end->at))
                end = candidate;
    }
    const cv::Rect frame(0, 0, marks.cols, marks.rows);
    cv::Point2d p(end->at), direction(end->at - end->before);
    direction /= std::max(1e-6, cv::norm(direction));
    const int limit = 4 * int(signedDepth.at<float>(end->at)) + 4 * end->radius;
    int spilled = 0;
    for (int step = 0; step < limit && spilled < pixels; ++step) {
        const cv::Point q(int(std::lround(p.x)), int(std::lround(p.y)));
        if (!frame.contains(q))
            return;
        const cv::Point2d outward(-dx.at<float>(q), -dy.at<float>(q));
        const double g = cv::norm(outward);
        if (g > 1e-3) {
            direction = 0.85 * direction + 0.15 * outward / g;
            direction /= std::max(1e-6, cv::norm(direction));
        }
        const cv::Rect box = cv::Rect(q.x - end->radius, q.y - end->radius, 2 * end->radius + 1,
                                      2 * end->radius + 1) &
                             frame;
        const int before = cv::countNonZero((marks(box) == kKeepMark) & (subject(box) == 0));
        dab(marks, q, end->radius, kKeepMark);
        spilled += cv::countNonZero((marks(box) == kKeepMark) & (subject(box) == 0)) - before;
        p += direction;
    }
}

} // namespace

uint64_t photoMarksSeed(const QString& name, Style style) {
    // FNV-1a: the same on every platform and Qt version.
    uint64_t hash = 14695981039346656037ull;
    for (const char byte : name.toUtf8()) {
        hash ^= uchar(byte);
        hash *= 1099511628211ull;
    }
    return hash ^ ((uint64_t(style) + 1) * 0x9e3779b97f4a7c15ull);
}

cv::Mat simulatedMarks(const cv::Mat& subject, Style style, uint64_t seed) {
    cv::RNG rng(seed);
    const StylePlan plan = planOf(style);
    cv::Mat marks(subject.size(), CV_8UC1, cv::Scalar(kNoMark));
    // Keep strokes go where the subject shows, clear of the photo's edge too;
    // the distance to aim for on the background is from the subject alone.
    const Side inside = sideOf(subject, true);
    const Side outside = sideOf(subject == 0, false);
    if (plan.lassoMargin > 0)
        marks.setTo(kRemoveMark, outside.depth > plan.lassoMargin * diagonalOf(subject));
    drawSide(outside, plan.remove, false, marks, kRemoveMark, rng);
    const std::vector<DrawnStroke> keep =
        drawSide(inside, plan.keep, plan.slip > 0, marks, kKeepMark, rng);
    overshoot(keep, subject, int(plan.slip * cv::countNonZero(marks == kKeepMark)), marks);
    return marks;
}

MarkSpread markSpread(const cv::Mat& marks, uchar kind, const cv::Mat& subject) {
    const cv::Mat mine = marks == kind;
    const int count = cv::countNonZero(mine);
    if (count == 0)
        return {};
    const cv::Mat wrong = kind == kKeepMark ? subject == 0 : subject != 0;
    return {double(count) / double(marks.total()),
            cv::mean(distanceToOutline(subject), mine)[0] / diagonalOf(marks),
            double(cv::countNonZero(mine & wrong)) / count};
}

// ---- scores ----

double iouOf(const cv::Mat& kept, const cv::Mat& subject) {
    const cv::Mat k = kept != 0, s = subject != 0;
    const int either = cv::countNonZero(k | s);
    return either == 0 ? 1.0 : double(cv::countNonZero(k & s)) / either;
}

int disobeyedPixels(const cv::Mat& marks, const cv::Mat& kept) {
    int count = 0;
    for (const uchar kind : {kKeepMark, kRemoveMark}) {
        const cv::Mat other = marks == (kind == kKeepMark ? kRemoveMark : kKeepMark);
        cv::Mat counted = marks == kind;
        if (cv::countNonZero(other) > 0)
            counted &= depthIn(other == 0, false) > kDisobeyedClearance;
        const cv::Mat against = kind == kKeepMark ? kept == 0 : kept != 0;
        count += cv::countNonZero(counted & against);
    }
    return count;
}

// ---- clicks ----

Click nextClick(const cv::Mat& subject, const cv::Mat& kept, const std::vector<Click>& done) {
    cv::Mat missed = depthIn((subject != 0) & (kept == 0), true);
    cv::Mat extra = depthIn((subject == 0) & (kept != 0), true);
    for (const Click& click : done) {
        missed.at<float>(click.at) = 0;
        extra.at<float>(click.at) = 0;
    }
    double missedDepth = 0, extraDepth = 0;
    cv::Point missedAt, extraAt;
    cv::minMaxLoc(missed, nullptr, &missedDepth, nullptr, &missedAt);
    cv::minMaxLoc(extra, nullptr, &extraDepth, nullptr, &extraAt);
    if (missedDepth <= 0 && extraDepth <= 0)
        return {};
    // The larger error is the one reaching deeper, as the usual protocol weighs them.
    return missedDepth > extraDepth ? Click{missedAt, kKeepMark} : Click{extraAt, kRemoveMark};
}

ClickSession clickSession(const cv::Mat& subject,
                          const std::function<cv::Mat(const cv::Mat& marks)>& keptFor,
                          double stopAt) {
    ClickSession session;
    std::vector<Click> clicks;
    cv::Mat marks(subject.size(), CV_8UC1, cv::Scalar(kNoMark));
    cv::Mat kept = cv::Mat::zeros(subject.size(), CV_8UC1);
    while (int(clicks.size()) < kMaxClicks) {
        const Click click = nextClick(subject, kept, clicks);
        if (click.kind == kNoMark)
            break;
        clicks.push_back(click);
        cv::circle(marks, click.at, kClickRadius, cv::Scalar(click.kind), cv::FILLED);
        kept = keptFor(marks);
        ++session.runs;
        if (kept.empty()) {
            ++session.failures;
            kept = cv::Mat::zeros(subject.size(), CV_8UC1);
        }
        const int wrong = disobeyedPixels(marks, kept);
        session.disobeyedRuns += wrong > 0;
        session.disobeyedPixels += wrong;
        session.iou.push_back(iouOf(kept, subject));
        if (session.iou.back() >= stopAt)
            break;
    }
    session.iou.resize(kMaxClicks, session.iou.empty() ? 0.0 : session.iou.back());
    session.marks = marks;
    session.kept = kept;
    return session;
}

int clicksToReach(const ClickSession& session, double iou) {
    for (size_t i = 0; i < session.iou.size(); ++i)
        if (session.iou[i] >= iou)
            return int(i) + 1;
    return kMaxClicks;
}

// ---- the cut-out ----

PipelineResult pipelineCutout(CutoutRunner& runner, const QImage& photo, const QImage& marks) {
    QEventLoop loop;
    QImage first, final;
    bool failed = false;
    // Connected to the loop: the connections go with it.
    QObject::connect(&runner, &CutoutRunner::firstCutoutReady, &loop,
                     [&](const QImage& image) { first = image; });
    QObject::connect(&runner, &CutoutRunner::failed, &loop, [&] { failed = true; });
    QObject::connect(&runner, &CutoutRunner::finished, &loop,
                     [&](bool hadSecondPass, const QImage& image) {
                         // A failed second pass leaves rough edges: not a result.
                         failed = failed || (hadSecondPass && image.isNull());
                         final = image;
                         loop.quit();
                     });
    QElapsedTimer clock;
    clock.start();
    runner.startRun(photo, marks);
    loop.exec();
    PipelineResult result;
    result.seconds = double(clock.nsecsElapsed()) / 1e9;
    const QImage cutout = final.isNull() ? first : final;
    if (failed || cutout.size() != photo.size())
        return result;
    const QImage alpha = cutout.convertToFormat(QImage::Format_Alpha8);
    const cv::Mat a(alpha.height(), alpha.width(), CV_8UC1, const_cast<uchar*>(alpha.constBits()),
                    size_t(alpha.bytesPerLine()));
    result.alpha = a.clone();
    result.kept = a >= 128;
    return result;
}

} // namespace tessivo
