#pragma once

#include "GaussianMixture.h"
#include "MaxFlow.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace tessivo {

// GrabCut (Rother et al.) on OpenCV's labels (GC_BGD, GC_FGD, GC_PR_BGD,
// GC_PR_FGD) and with its energy: five-component colour models per side, the
// contrast-weighted 8-neighbourhood smoothness of strength kGamma, sure labels
// held. Unlike cv::grabCut it keeps what does not change between rounds: the
// edge weights per photo, the graph while the sure labels stay, and the last
// flow, which the next round's cut starts from.
class GrabCutCore {
public:
    static constexpr float kGamma = 50.0f;

    // `rgb`: CV_8UC3. Works out the contrast and the edge weights.
    void setImage(const cv::Mat& rgb);
    // Colour models from k-means over each side of `labels`, drawing from
    // cv::theRNG(), as GrabCut starts from a mask. Each side needs at least
    // GaussianMixture::kComponents pixels.
    void initialiseModels(const cv::Mat& labels);
    // One round: refits the models to `labels`, cuts and relabels the
    // undecided pixels in place. Returns how many of them changed side.
    int iterate(cv::Mat& labels);
    // One cut with the models held. Returns how many labels changed.
    int cut(cv::Mat& labels);

    const GaussianMixture& backgroundModel() const { return _background; }
    const GaussianMixture& foregroundModel() const { return _foreground; }
    void setModels(const GaussianMixture& background, const GaussianMixture& foreground);

private:
    void assignComponents(const cv::Mat& labels);
    void fitModels(const cv::Mat& labels);
    void buildGraph(const cv::Mat& labels);
    bool graphFits(const cv::Mat& labels) const;
    void setDataTerms(const cv::Mat& labels);

    int _width = 0;
    int _height = 0;
    std::vector<float> _rgb; // three floats a pixel
    // Weights of the edges to the right, down-left, down and down-right.
    std::vector<float> _edges;
    GaussianMixture _background;
    GaussianMixture _foreground;
    // Each pixel's best component in either model; a sure pixel's only in its own.
    std::vector<uint8_t> _backgroundComponent;
    std::vector<uint8_t> _foregroundComponent;
    bool _componentsCurrent = false;

    // Graph nodes are the undecided pixels; the sure ones they border pull
    // on them through their terminals.
    std::unique_ptr<MaxFlow> _flow;
    cv::Mat _graphLabels;        // the sure labels the graph was built for
    std::vector<int32_t> _node;  // per pixel, -1 for sure ones
    std::vector<int32_t> _pixel; // per node
    std::vector<float> _pinnedSource;
    std::vector<float> _pinnedSink;
};

} // namespace tessivo
