/*
 * Separates subject from background by alternating two steps: fitting a colour mixture to each
 * side, then relabelling the undecided pixels by a minimum cut. setImage comes first, then
 * initialiseModels or setModels, then rounds of iterate or cut on the caller's labels. The rounds
 * hand each other the component each pixel fell to, the models and the graph with its flow; a
 * change of the sure labels rebuilds the graph. Per-pixel loops run in parallel over bands of
 * rows, each band writing only its own elements.
 */
#include "GrabCutCore.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <limits>

namespace tessivo {

namespace {

using Sums = GaussianMixture::AllSums;

// Row bands the per-pixel work is spread over; more than cores, so that an
// uneven band does not hold the others up.
constexpr int kBands = 16;

constexpr float kQuantum = 1024.0f;

bool isSure(uchar label) {
    return label == cv::GC_BGD || label == cv::GC_FGD;
}

bool isBackground(uchar label) {
    return label == cv::GC_BGD || label == cv::GC_PR_BGD;
}

// Runs `work(firstRow, endRow, band)` over the rows in bands.
template <typename Work> void inBands(int rows, Work&& work) {
    // Five rows make five bands, and no rows one empty band. Each band ends where the next begins:
    // 100 rows split at 0, 6, 12, 18 and so on, without gap or overlap. The band number stays
    // below kBands, so arrays of that length can be indexed by it.
    const int bands = std::max(1, std::min(kBands, rows));
    cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
        for (int band = range.start; band < range.end; ++band)
            work(rows * band / bands, rows * (band + 1) / bands, band);
    });
}

// The neighbours each pixel links to, each pair once: right, down-left,
// down, down-right.
constexpr int kForward = 4;
constexpr int kDx[kForward] = {1, -1, 0, 1};
// No step goes up, which is why the bounds checks below leave out ny < 0.
constexpr int kDy[kForward] = {0, 1, 1, 1};

} // namespace

void GrabCutCore::setImage(const cv::Mat& rgb) {
    CV_Assert(rgb.type() == CV_8UC3);
    _width = rgb.cols;
    _height = rgb.rows;
    const size_t pixels = size_t(_width) * size_t(_height);
    _rgb.resize(3 * pixels);
    // Links that would leave the photo keep this 0.
    _edges.assign(kForward * pixels, 0.0f);
    _backgroundComponent.assign(pixels, 0);
    _foregroundComponent.assign(pixels, 0);
    _componentsCurrent = false;
    // The old graph carries the former photo's edge weights; without a flow, graphFits makes the
    // next cut build a new one. The colour models are not reset here.
    _flow.reset();
    _graphLabels.release();

    // One sum per band needs no lock, and adding them up in band order gives the same total
    // however the threads ran.
    std::vector<double> squares(kBands, 0.0);
    inBands(_height, [&](int first, int end, int band) {
        for (int y = first; y < end; ++y) {
            const uchar* in = rgb.ptr<uchar>(y);
            float* out = _rgb.data() + 3 * size_t(y) * size_t(_width);
            for (int i = 0; i < 3 * _width; ++i)
                out[i] = in[i];
        }
        double sum = 0;
        for (int y = first; y < end; ++y)
            for (int x = 0; x < _width; ++x)
                for (int d = 0; d < kForward; ++d) {
                    const int nx = x + kDx[d], ny = y + kDy[d];
                    if (nx < 0 || nx >= _width || ny >= _height)
                        continue;
                    // Read from the photo and not from _rgb: the row below may belong to a band
                    // that has not been converted yet.
                    const uchar* a = rgb.ptr<uchar>(y) + 3 * x;
                    const uchar* b = rgb.ptr<uchar>(ny) + 3 * nx;
                    for (int c = 0; c < 3; ++c)
                        sum += double((int(a[c]) - int(b[c])) * (int(a[c]) - int(b[c])));
                }
        squares[size_t(band)] = sum;
    });
    double sum = 0;
    for (double s : squares)
        sum += s;
    const double w = _width, h = _height;
    // Horizontal, vertical and both diagonal pairs added up: (w-1)h + w(h-1) + 2(w-1)(h-1). For 3
    // x 2 pixels that is 4 + 3 + 4 = 11; a single pixel has 0, hence the guard below.
    const double pairs = 4 * w * h - 3 * w - 3 * h + 2;
    const double mean = pairs > 0 ? sum / pairs : 0.0;
    // A colour step of the photo's mean size weakens an edge to exp(-1/2).
    const float beta = mean <= std::numeric_limits<double>::epsilon() ? 0.0f : float(0.5 / mean);
    // Diagonal neighbours lie sqrt(2) apart, so their link is weaker by that factor: about 35.4
    // instead of 50.
    const float diagonal = kGamma / std::sqrt(2.0f);

    // A second pass, since beta needs the whole photo's mean and the neighbours' floats must all
    // be in place.
    inBands(_height, [&](int first, int end, int) {
        for (int y = first; y < end; ++y)
            for (int x = 0; x < _width; ++x) {
                const float* a = _rgb.data() + 3 * (size_t(y) * size_t(_width) + size_t(x));
                float* out = _edges.data() + kForward * (size_t(y) * size_t(_width) + size_t(x));
                for (int d = 0; d < kForward; ++d) {
                    const int nx = x + kDx[d], ny = y + kDy[d];
                    if (nx < 0 || nx >= _width || ny >= _height)
                        continue;
                    const float* b = _rgb.data() + 3 * (size_t(ny) * size_t(_width) + size_t(nx));
                    const float r = a[0] - b[0], g = a[1] - b[1], bl = a[2] - b[2];
                    // Equal colours keep the full weight. With a mean squared step of 200, beta is
                    // 0.0025, and a straight pair 800 apart gets 50 * exp(-2), about 6.8: the cut
                    // prefers to run there.
                    out[d] = (kDy[d] == 0 || kDx[d] == 0 ? kGamma : diagonal) *
                             std::exp(-beta * (r * r + g * g + bl * bl));
                }
            }
    });
}

void GrabCutCore::initialiseModels(const cv::Mat& labels) {
    CV_Assert(labels.type() == CV_8UC1 && labels.cols == _width && labels.rows == _height);
    std::vector<cv::Vec3f> sides[2];
    for (int y = 0; y < _height; ++y) {
        const uchar* row = labels.ptr<uchar>(y);
        for (int x = 0; x < _width; ++x) {
            const float* c = _rgb.data() + 3 * (size_t(y) * size_t(_width) + size_t(x));
            // Sure and undecided pixels count alike here; only the side matters.
            sides[isBackground(row[x]) ? 0 : 1].emplace_back(c[0], c[1], c[2]);
        }
    }
    // As GrabCut starts: background first, each side's clusters from k-means++
    // seeds and ten rounds.
    Sums sums[2];
    for (int side = 0; side < 2; ++side) {
        // A header over the vector's memory, one pixel a row, so the vector must stay unchanged
        // while it is in use.
        const cv::Mat samples(int(sides[side].size()), 3, CV_32F, sides[side].data());
        cv::Mat clusters;
        cv::kmeans(samples, GaussianMixture::kComponents, clusters,
                   cv::TermCriteria(cv::TermCriteria::MAX_ITER, 10, 0.0), 1, cv::KMEANS_PP_CENTERS);
        for (int i = 0; i < samples.rows; ++i)
            sums[side][size_t(clusters.at<int>(i))].add(samples.ptr<float>(i));
    }
    _background.fit(sums[0]);
    _foreground.fit(sums[1]);
    // The stored components belong to the former models; clearing the flag makes iterate assign
    // them anew.
    _componentsCurrent = false;
}

void GrabCutCore::setModels(const GaussianMixture& background, const GaussianMixture& foreground) {
    _background = background;
    _foreground = foreground;
    _componentsCurrent = false;
}

// Gives each pixel its best component in its own side's model only. The other side's entry may be
// out of date, which does no harm as long as fitModels reads by the same labels.
void GrabCutCore::assignComponents(const cv::Mat& labels) {
    inBands(_height, [&](int first, int end, int) {
        for (int y = first; y < end; ++y) {
            const uchar* row = labels.ptr<uchar>(y);
            for (int x = 0; x < _width; ++x) {
                const size_t i = size_t(y) * size_t(_width) + size_t(x);
                const float* c = _rgb.data() + 3 * i;
                if (isBackground(row[x]))
                    _backgroundComponent[i] = _background.bestComponent(c);
                else
                    _foregroundComponent[i] = _foreground.bestComponent(c);
            }
        }
    });
    _componentsCurrent = true;
}

// Refits both models from the stored components, which must therefore have been worked out before.
// Each band gathers its own sums, so threads share nothing.
void GrabCutCore::fitModels(const cv::Mat& labels) {
    std::vector<Sums> background(kBands), foreground(kBands);
    inBands(_height, [&](int first, int end, int band) {
        Sums& bg = background[size_t(band)];
        Sums& fg = foreground[size_t(band)];
        for (int y = first; y < end; ++y) {
            const uchar* row = labels.ptr<uchar>(y);
            for (int x = 0; x < _width; ++x) {
                const size_t i = size_t(y) * size_t(_width) + size_t(x);
                const float* c = _rgb.data() + 3 * i;
                if (isBackground(row[x]))
                    bg[_backgroundComponent[i]].add(c);
                else
                    fg[_foregroundComponent[i]].add(c);
            }
        }
    });
    // Folded into band 0 in a fixed order; bands that a low photo did not use add zeros.
    for (int band = 1; band < kBands; ++band)
        for (int k = 0; k < GaussianMixture::kComponents; ++k) {
            background[0][size_t(k)].add(background[size_t(band)][size_t(k)]);
            foreground[0][size_t(k)].add(foreground[size_t(band)][size_t(k)]);
        }
    _background.fit(background[0]);
    _foreground.fit(foreground[0]);
}

bool GrabCutCore::graphFits(const cv::Mat& labels) const {
    if (!_flow || _graphLabels.size() != labels.size())
        return false;
    for (int y = 0; y < _height; ++y) {
        const uchar* now = labels.ptr<uchar>(y);
        const uchar* then = _graphLabels.ptr<uchar>(y);
        // A pixel sure in either map must have the same label in both. A change from GC_PR_BGD to
        // GC_PR_FGD keeps the graph, one from GC_PR_FGD to GC_FGD does not, because that pixel
        // would no longer be a node.
        for (int x = 0; x < _width; ++x)
            if ((isSure(now[x]) || isSure(then[x])) && now[x] != then[x])
                return false;
    }
    return true;
}

void GrabCutCore::buildGraph(const cv::Mat& labels) {
    const size_t pixels = size_t(_width) * size_t(_height);
    _node.assign(pixels, -1);
    _pixel.clear();
    // The flat index relies on labels without gaps between rows, which cut() asserts.
    for (size_t i = 0; i < pixels; ++i)
        if (!isSure(labels.data[i])) {
            _node[i] = int32_t(_pixel.size());
            _pixel.push_back(int32_t(i));
        }
    const size_t nodes = _pixel.size();
    // Kept apart from the colour costs: these depend on the sure labels alone and last as long as
    // the graph, while setDataTerms works out the colour costs anew for each cut.
    _pinnedSource.assign(nodes, 0.0f);
    _pinnedSink.assign(nodes, 0.0f);
    _flow = std::make_unique<MaxFlow>(int32_t(nodes));
    // Enough for every link, since each one joining two nodes is listed by one of them, at most
    // four apiece.
    _flow->reserveEdges(kForward * nodes);
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            const size_t i = size_t(y) * size_t(_width) + size_t(x);
            const float* weights = _edges.data() + kForward * i;
            for (int d = 0; d < kForward; ++d) {
                const int nx = x + kDx[d], ny = y + kDy[d];
                if (nx < 0 || nx >= _width || ny >= _height)
                    continue;
                const size_t j = size_t(ny) * size_t(_width) + size_t(nx);
                const int32_t a = _node[i], b = _node[j];
                const float w = weights[d];
                if (a >= 0 && b >= 0) {
                    // The same capacity both ways, so parting the two costs w whichever of them is
                    // the subject. Two sure pixels get no edge, as no cut can change their cost.
                    _flow->addEdge(a, b, w, w);
                } else if (a >= 0 || b >= 0) {
                    // Parting from a sure neighbour costs the edge: it goes to
                    // the terminal of the neighbour's side.
                    const int32_t node = a >= 0 ? a : b;
                    // The label of the sure end. Beside a GC_FGD pixel with weight 50 the node's
                    // source link grows by 50, so making it background costs 50 more; several sure
                    // neighbours add up.
                    const uchar sure = labels.data[a >= 0 ? j : i];
                    (sure == cv::GC_FGD ? _pinnedSource : _pinnedSink)[size_t(node)] += w;
                }
            }
        }
    // A copy, because cut() rewrites the caller's labels in place and a shared matrix would change
    // along with them.
    _graphLabels = labels.clone();
}

void GrabCutCore::setDataTerms(const cv::Mat& labels) {
    std::vector<float> source(_pixel.size()), sink(_pixel.size());
    inBands(_height, [&](int first, int end, int) {
        for (int y = first; y < end; ++y) {
            const uchar* row = labels.ptr<uchar>(y);
            for (int x = 0; x < _width; ++x) {
                const size_t i = size_t(y) * size_t(_width) + size_t(x);
                const float* c = _rgb.data() + 3 * i;
                const int32_t node = _node[i];
                // A sure pixel has no node to weigh, but the next fitModels still needs its
                // component.
                if (node < 0) {
                    if (isBackground(row[x]))
                        _backgroundComponent[i] = _background.bestComponent(c);
                    else
                        _foregroundComponent[i] = _foreground.bestComponent(c);
                    continue;
                }
                // The source side is the subject: leaving it for the
                // background costs the background model's fit.
                source[size_t(node)] =
                    _background.cost(c, &_backgroundComponent[i]) + _pinnedSource[size_t(node)];
                // With a background cost of 12 and a foreground cost of 4, the subject side pays 4
                // and the background side 12, so colour alone makes the pixel subject.
                sink[size_t(node)] =
                    _foreground.cost(c, &_foregroundComponent[i]) + _pinnedSink[size_t(node)];
            }
        }
    });
    // On a grid of 1/1024, so that costs equal but for rounding (a flat
    // colour both models hold) leave no tiny excess for the flow to carry.
    for (size_t n = 0; n < _pixel.size(); ++n)
        _flow->setTerminals(int32_t(n), std::round(source[n] * kQuantum) / kQuantum,
                            std::round(sink[n] * kQuantum) / kQuantum);
}

int GrabCutCore::cut(cv::Mat& labels) {
    CV_Assert(labels.type() == CV_8UC1 && labels.cols == _width && labels.rows == _height &&
              labels.isContinuous());
    if (!graphFits(labels))
        buildGraph(labels);
    setDataTerms(labels);
    // setDataTerms has just refreshed the components: an undecided pixel's in both models, so the
    // next fit finds one even when this cut moves it to the other side.
    _componentsCurrent = true;
    _flow->solve();
    int changed = 0;
    for (size_t n = 0; n < _pixel.size(); ++n) {
        uchar& label = labels.data[size_t(_pixel[n])];
        // Only nodes are visited, so sure labels stay untouched, and a node only ever gets one of
        // the two probable labels.
        const uchar now = _flow->onSourceSide(int32_t(n)) ? cv::GC_PR_FGD : cv::GC_PR_BGD;
        changed += label != now;
        label = now;
    }
    return changed;
}

// Components, then models, then cut: each step reads what the one before left. After a cut the
// assignment is skipped, because the cut has already stored components for the models it used.
int GrabCutCore::iterate(cv::Mat& labels) {
    if (!_componentsCurrent)
        assignComponents(labels);
    fitModels(labels);
    return cut(labels);
}

} // namespace tessivo
