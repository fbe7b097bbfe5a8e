#include "BandMatting.h"

#include "ImageBlocks.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <vector>

namespace tessivo {

namespace {

// The matte is the closed-form one: a local linear colour model in every 3 x 3
// window. It needs no colour samples, so it also follows strands whose own
// colour is nowhere sure, and its system is sparse over the unknown pixels.
constexpr double kWindowEps = 1e-7;
constexpr int kWindowSide = 3;
constexpr int kWindowPixels = kWindowSide * kWindowSide;
// A faint pull towards the hard cut: only an unknown pixel with no sure pixel
// within reach of its windows depends on it.
constexpr double kHardCutPull = 1e-4;
constexpr int kBlockSide = 128;
constexpr int kMaxIterations = 400;
constexpr double kTolerance = 1e-4;
constexpr int kCancelCheckIterations = 8;
// An alpha this far from 0 and 1 is a blend.
constexpr double kPartialAlpha = 0.05;
constexpr int kWideningRounds = 3;
// How far from marks of the other kind, in band radii, a mark is matted too.
constexpr int kTouchingMarks = 3;
// Marks bracket an edge when they are at most a third of the longer side apart:
// a trimap's gap over hair is wide (mean SAD on trimap marks 7.4 with a tenth,
// 5.7 with a third).
constexpr int kGapShare = 3;
// The most of the photo marks may bracket and still be matted between.
constexpr double kBracketedShare = 0.4;
// Beyond this many pixels a bracketed gap would take long to matte: the marks
// only hold the band then.
constexpr double kMostBracketed = 3e5;
// Marks bracket gaps only when they cover at least this share of the photo,
// as a trimap does: between strokes the matte would make solid parts of the
// subject whose colours recur in the background partly transparent.
constexpr double kTrimapMarkedShare = 0.5;
// The longer side of the copy the gaps are found on.
constexpr double kGapWorkingSide = 1000;

// A row of the system: an unknown pixel's neighbours within two pixels, those
// its windows share.
struct Stencil {
    static constexpr int kSide = 2 * kWindowSide - 1;
    static constexpr int kSize = kSide * kSide;
    static constexpr int kReach = kWindowSide - 1;
    static size_t offset(int dy, int dx) { return size_t((dy + kReach) * kSide + dx + kReach); }
};

// Where the matte is worked out, and the alpha (255 keeps) given elsewhere.
struct Band {
    cv::Mat unknown; // CV_8UC1, 255 where unknown
    cv::Mat marked;  // CV_8UC1, 255 where a mark fixes the alpha: the band never grows there
    cv::Mat alpha;   // CV_8UC1: the hard cut and the marks; the matte once solved
    // Marks that touch the other kind, matted like the band but kept on their
    // side of half: drawn up to the edge, they say which side it is, not that
    // the rim is hard.
    cv::Mat keptAtLeastHalf, removedAtMostHalf;
};

// Which unknown a pixel is, kept row by row: its memory follows the band,
// where an index image would follow the photo.
class BandIndex {
public:
    // Numbers the set pixels of `active` in row order.
    explicit BandIndex(const cv::Mat& active) : _rowStart(size_t(active.rows) + 1, 0) {
        for (int y = 0; y < active.rows; ++y) {
            const uchar* row = active.ptr<uchar>(y);
            for (int x = 0; x < active.cols; ++x)
                if (row[x])
                    _columns.push_back(x);
            _rowStart[size_t(y) + 1] = int(_columns.size());
        }
    }
    size_t size() const { return _columns.size(); }
    cv::Point pixel(int i) const {
        const auto row = std::upper_bound(_rowStart.begin(), _rowStart.end(), i);
        return {_columns[size_t(i)], int(row - _rowStart.begin()) - 1};
    }
    // The unknown's number, or -1 for a pixel that is not one.
    int at(int y, int x) const {
        const auto first = _columns.begin() + _rowStart[size_t(y)];
        const auto last = _columns.begin() + _rowStart[size_t(y) + 1];
        const auto found = std::lower_bound(first, last, x);
        return found != last && *found == x ? int(found - _columns.begin()) : -1;
    }

private:
    std::vector<int> _rowStart;
    std::vector<int> _columns;
};

// L_uu x = b over the unknown pixels, each row a stencil.
struct BandSystem {
    std::vector<cv::Point> pixels;
    std::vector<std::array<float, Stencil::kSize>> coefficients;
    std::vector<std::array<int, Stencil::kSize>> neighbours; // unknown index or -1
    std::vector<double> rhs;
};

cv::Mat disc(int radius) {
    return cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * radius + 1, 2 * radius + 1});
}

// Unmarked pixels close between a keep and a remove mark: the marks bracket
// an edge there, as a trimap's sure parts do. Found on a reduced copy: the gap
// is wide, and a few pixels more or less of it do not matter. Empty when there
// is none, or when it is too large to matte.
cv::Mat bracketedGap(const BandMattingInput& input, int gap) {
    if (input.keep.empty() || input.remove.empty())
        return {};
    // Strokes leave most of a photo unmarked; a trimap marks most of it.
    const double marked = cv::countNonZero(input.keep) + cv::countNonZero(input.remove);
    if (marked < kTrimapMarkedShare * double(input.keep.total()))
        return {};
    const cv::Size size = input.keep.size();
    const double scale = std::min(1.0, kGapWorkingSide / double(std::max(size.width, size.height)));
    const cv::Size reduced(std::max(1, int(size.width * scale)),
                           std::max(1, int(size.height * scale)));
    cv::Mat keep, remove, toKeep, toRemove;
    cv::resize(input.keep, keep, reduced, 0, 0, cv::INTER_AREA);
    cv::resize(input.remove, remove, reduced, 0, 0, cv::INTER_AREA);
    cv::distanceTransform(keep == 0, toKeep, cv::DIST_L2, cv::DIST_MASK_3);
    cv::distanceTransform(remove == 0, toRemove, cv::DIST_L2, cv::DIST_MASK_3);
    const cv::Mat bracketed = (toKeep + toRemove <= gap * scale) & (keep == 0) & (remove == 0);
    // Marks far apart bracket most of the photo: no trimap, and more than
    // the band is worth the time to matte.
    const double share = cv::countNonZero(bracketed) / double(bracketed.total());
    if (share == 0 || share > kBracketedShare || share * double(size.area()) > kMostBracketed)
        return {};
    cv::Mat full;
    cv::resize(bracketed, full, size, 0, 0, cv::INTER_NEAREST);
    return full;
}

// The band along the hard cut's outline within one block, worked out on a
// crop around it.
void outlineIn(const cv::Mat& kept, const cv::Rect& block, int band, cv::Mat& outline) {
    const cv::Rect area = grownWithin(block, band, kept.size());
    const cv::Rect inner(block.tl() - area.tl(), block.size());
    cv::Mat grown, shrunk;
    cv::dilate(kept(area), grown, disc(band));
    cv::erode(kept(area), shrunk, disc(band));
    cv::Mat target = outline(block);
    cv::Mat(grown != shrunk)(inner).copyTo(target);
}

cv::Mat markedOf(const BandMattingInput& input) {
    cv::Mat marked = cv::Mat::zeros(input.mask.size(), CV_8UC1);
    for (const cv::Mat* marks : {&input.keep, &input.remove})
        if (!marks->empty())
            marked |= *marks;
    return marked;
}

// Marks within `reach` of marks of the other kind join the band.
void releaseTouchingMarks(const BandMattingInput& input, Band& b, int reach) {
    if (input.keep.empty() || input.remove.empty())
        return;
    // A square reach: dilating by it is fast whatever its size.
    const cv::Mat square =
        cv::getStructuringElement(cv::MORPH_RECT, {2 * reach + 1, 2 * reach + 1});
    cv::Mat nearKeep, nearRemove;
    cv::dilate(input.keep, nearKeep, square);
    cv::dilate(input.remove, nearRemove, square);
    b.keptAtLeastHalf = input.keep & nearRemove;
    b.removedAtMostHalf = input.remove & nearKeep;
    b.marked.setTo(0, b.keptAtLeastHalf | b.removedAtMostHalf);
    b.unknown |= b.keptAtLeastHalf | b.removedAtMostHalf;
}

// The band along the whole outline, and the gaps the marks bracket.
void addOutline(const BandMattingInput& input, Band& b, int band, int gap) {
    const cv::Mat kept = input.mask < 128;
    const std::vector<cv::Rect> blocks =
        blocksWhere(kept.size(), kBlockSide, [&](const cv::Rect& block) {
            return varies(kept, grownWithin(block, band, kept.size()));
        });
    cv::parallel_for_(cv::Range(0, int(blocks.size())), [&](const cv::Range& range) {
        for (int i = range.start; i < range.end; ++i)
            outlineIn(kept, blocks[size_t(i)], band, b.unknown);
    });
    const cv::Mat bracketed = bracketedGap(input, gap);
    if (!bracketed.empty())
        b.unknown |= bracketed;
}

Band bandOf(const BandMattingInput& input, int band, int gap) {
    Band b;
    b.marked = markedOf(input);
    b.unknown = cv::Mat::zeros(input.mask.size(), CV_8UC1);
    if (input.wholeOutline) {
        b.alpha = input.mask < 128;
        addOutline(input, b, band, gap);
        releaseTouchingMarks(input, b, kTouchingMarks * band);
    } else {
        b.alpha = cv::Scalar::all(255) - input.mask;
    }
    if (!input.detail.empty())
        b.unknown |= input.detail;
    if (!input.keep.empty())
        b.alpha.setTo(255, input.keep);
    if (!input.remove.empty())
        b.alpha.setTo(0, input.remove);
    b.unknown.setTo(0, b.marked);
    return b;
}

void keepMarksOnTheirSide(Band& b) {
    if (b.keptAtLeastHalf.empty())
        return;
    b.alpha.setTo(128, b.keptAtLeastHalf & (b.alpha < 128));
    b.alpha.setTo(127, b.removedAtMostHalf & (b.alpha > 127));
}

cv::Vec3d colourAt(const cv::Mat& guide, int x, int y) {
    const cv::Vec3b& c = guide.at<cv::Vec3b>(y, x);
    return cv::Vec3d(c[0], c[1], c[2]) * (1.0 / 255.0);
}

// A window's mean colour and the inverse of its regularised covariance.
struct Window {
    cv::Vec3d mean;
    cv::Matx33d inverse;
};

Window windowAt(const cv::Mat& guide, int cx, int cy) {
    std::array<cv::Vec3d, kWindowPixels> colour;
    Window w;
    w.mean = cv::Vec3d(0, 0, 0);
    for (int k = 0; k < kWindowPixels; ++k) {
        colour[size_t(k)] = colourAt(guide, cx + k % kWindowSide - 1, cy + k / kWindowSide - 1);
        w.mean += colour[size_t(k)];
    }
    w.mean *= 1.0 / kWindowPixels;
    cv::Matx33d covariance = cv::Matx33d::zeros();
    for (auto& c : colour) {
        c -= w.mean;
        covariance += c * c.t();
    }
    covariance *= 1.0 / kWindowPixels;
    covariance += cv::Matx33d::eye() * (kWindowEps / kWindowPixels);
    w.inverse = covariance.inv(cv::DECOMP_CHOLESKY);
    return w;
}

bool isWindowCentre(const cv::Mat& guide, int x, int y) {
    return x >= 1 && y >= 1 && x + 1 < guide.cols && y + 1 < guide.rows;
}

// Row `row` of the system: the matting Laplacian summed over the windows
// that hold its pixel, sure neighbours moved to the right-hand side. The
// windows centred on unknowns come from `windows`.
void fillRow(const cv::Mat& guide, const Band& band, const BandIndex& index,
             const std::vector<Window>& windows, BandSystem& system, size_t row) {
    const cv::Point p = system.pixels[row];
    auto& coefficients = system.coefficients[row];
    auto& neighbours = system.neighbours[row];
    neighbours.fill(-1);
    coefficients.fill(0.0f);
    coefficients[Stencil::offset(0, 0)] = float(kHardCutPull);
    double rhs = kHardCutPull * band.alpha.at<uchar>(p) / 255.0;
    for (int cy = p.y - 1; cy <= p.y + 1; ++cy)
        for (int cx = p.x - 1; cx <= p.x + 1; ++cx) {
            if (!isWindowCentre(guide, cx, cy))
                continue;
            const int centre = index.at(cy, cx);
            const Window w = centre >= 0 ? windows[size_t(centre)] : windowAt(guide, cx, cy);
            // Entry (p, q) of this window: 1 + (I_p - mean)' inverse (I_q - mean).
            const cv::Vec3d spread = w.inverse * (colourAt(guide, p.x, p.y) - w.mean);
            for (int qy = cy - 1; qy <= cy + 1; ++qy)
                for (int qx = cx - 1; qx <= cx + 1; ++qx) {
                    const double value =
                        (qx == p.x && qy == p.y ? 1.0 : 0.0) -
                        (1.0 + spread.dot(colourAt(guide, qx, qy) - w.mean)) / kWindowPixels;
                    const int column = index.at(qy, qx);
                    if (column >= 0) {
                        const size_t at = Stencil::offset(qy - p.y, qx - p.x);
                        coefficients[at] += float(value);
                        neighbours[at] = column;
                    } else {
                        rhs -= value * band.alpha.at<uchar>(qy, qx) / 255.0;
                    }
                }
        }
    system.rhs[row] = rhs;
}

// The system of the `active` unknowns; the others stand as solved.
BandSystem bandSystem(const cv::Mat& guide, const Band& band, const cv::Mat& active) {
    BandSystem system;
    const BandIndex index(active);
    const size_t n = index.size();
    system.pixels.resize(n);
    for (size_t i = 0; i < n; ++i)
        system.pixels[i] = index.pixel(int(i));
    system.coefficients.resize(n);
    system.neighbours.resize(n);
    system.rhs.resize(n);
    // Most windows are centred on an unknown and shared by nine rows.
    std::vector<Window> windows(n);
    cv::parallel_for_(cv::Range(0, int(n)), [&](const cv::Range& range) {
        for (int i = range.start; i < range.end; ++i) {
            const cv::Point p = system.pixels[size_t(i)];
            if (isWindowCentre(guide, p.x, p.y))
                windows[size_t(i)] = windowAt(guide, p.x, p.y);
        }
    });
    cv::parallel_for_(cv::Range(0, int(n)), [&](const cv::Range& range) {
        for (int i = range.start; i < range.end; ++i)
            fillRow(guide, band, index, windows, system, size_t(i));
    });
    return system;
}

void multiply(const BandSystem& system, const std::vector<double>& v, std::vector<double>& out) {
    cv::parallel_for_(cv::Range(0, int(v.size())), [&](const cv::Range& range) {
        for (int i = range.start; i < range.end; ++i) {
            double sum = 0;
            for (size_t s = 0; s < Stencil::kSize; ++s) {
                const int j = system.neighbours[size_t(i)][s];
                if (j >= 0)
                    sum += double(system.coefficients[size_t(i)][s]) * v[size_t(j)];
            }
            out[size_t(i)] = sum;
        }
    });
}

double dot(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += a[i] * b[i];
    return sum;
}

// Conjugate gradients preconditioned by the diagonal, from `x`'s start. False
// when `wanted` turned false on the way.
bool solve(const BandSystem& system, std::vector<double>& x, const std::function<bool()>& wanted) {
    const size_t n = x.size();
    std::vector<double> r(n), z(n), p(n), q(n), inverseDiagonal(n);
    for (size_t i = 0; i < n; ++i)
        inverseDiagonal[i] =
            1.0 / std::max(1e-12, double(system.coefficients[i][Stencil::offset(0, 0)]));
    multiply(system, x, q);
    for (size_t i = 0; i < n; ++i) {
        r[i] = system.rhs[i] - q[i];
        z[i] = r[i] * inverseDiagonal[i];
    }
    p = z;
    double rz = dot(r, z);
    const double limit = kTolerance * kTolerance * std::max(1e-12, dot(system.rhs, system.rhs));
    for (int iteration = 0; iteration < kMaxIterations && dot(r, r) > limit; ++iteration) {
        if (iteration % kCancelCheckIterations == 0 && wanted && !wanted())
            return false;
        multiply(system, p, q);
        const double step = rz / std::max(1e-300, dot(p, q));
        for (size_t i = 0; i < n; ++i) {
            x[i] += step * p[i];
            r[i] -= step * q[i];
            z[i] = r[i] * inverseDiagonal[i];
        }
        const double next = dot(r, z);
        const double beta = next / std::max(1e-300, rz);
        rz = next;
        for (size_t i = 0; i < n; ++i)
            p[i] = z[i] + beta * p[i];
    }
    return true;
}

bool solveBand(const cv::Mat& guide, Band& band, const cv::Mat& active,
               const std::function<bool()>& wanted) {
    const BandSystem system = bandSystem(guide, band, active);
    std::vector<double> x(system.pixels.size());
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = band.alpha.at<uchar>(system.pixels[i]) / 255.0;
    if (!solve(system, x, wanted))
        return false;
    for (size_t i = 0; i < x.size(); ++i)
        band.alpha.at<uchar>(system.pixels[i]) = cv::saturate_cast<uchar>(255.0 * x[i]);
    return true;
}

// Where the matte is still partial at the band's edge, the photo's blend goes
// on beyond it: the band grows there by `radius`, and what it grew into is
// solved again with the band around it (`active`). False when it did not grow.
bool widened(Band& band, int radius, cv::Mat& active) {
    const cv::Size size = band.unknown.size();
    const uchar low = cv::saturate_cast<uchar>(255.0 * kPartialAlpha);
    const uchar high = cv::saturate_cast<uchar>(255.0 * (1.0 - kPartialAlpha));
    std::vector<cv::Point> seeds;
    for (int y = 1; y + 1 < size.height; ++y)
        for (int x = 1; x + 1 < size.width; ++x) {
            const uchar a = band.alpha.at<uchar>(y, x);
            if (!band.unknown.at<uchar>(y, x) || a <= low || a >= high)
                continue;
            bool atEdge = false;
            for (int dy = -1; dy <= 1 && !atEdge; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    atEdge |= !band.unknown.at<uchar>(y + dy, x + dx) &&
                              !band.marked.at<uchar>(y + dy, x + dx);
            if (atEdge)
                seeds.emplace_back(x, y);
        }
    bool grew = false;
    active.setTo(0);
    const cv::Rect whole(cv::Point(), size);
    for (const cv::Point& s : seeds)
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const cv::Point q(s.x + dx, s.y + dy);
                if (dx * dx + dy * dy > radius * radius || !whole.contains(q) ||
                    band.marked.at<uchar>(q))
                    continue;
                grew |= !band.unknown.at<uchar>(q);
                band.unknown.at<uchar>(q) = 255;
                active.at<uchar>(q) = 255;
            }
    return grew;
}

} // namespace

int mattingBandRadius(int longerSide) {
    return std::max(3, int(std::lround(longerSide / 1000.0)));
}

cv::Mat mattedMask(const BandMattingInput& input, const std::function<bool()>& wanted) {
    CV_Assert(input.guide.type() == CV_8UC3 && input.mask.type() == CV_8UC1 &&
              input.guide.size() == input.mask.size());
    const int longer = std::max(input.mask.cols, input.mask.rows);
    const int radius = mattingBandRadius(longer);
    Band band = bandOf(input, radius, longer / kGapShare);
    cv::Mat active = band.unknown.clone();
    if (!solveBand(input.guide, band, active, wanted))
        return {};
    const int rounds = input.wholeOutline ? kWideningRounds : 0;
    for (int round = 0; round < rounds && widened(band, 2 * radius, active); ++round)
        if (!solveBand(input.guide, band, active, wanted))
            return {};
    keepMarksOnTheirSide(band);
    return cv::Scalar::all(255) - band.alpha;
}

} // namespace tessivo
