#pragma once

#include "GrabCutCore.h"

#include <QImage>
#include <QSizeF>

#include <opencv2/core.hpp>

#include <cstdint>

namespace tessivo {

// One GrabCut segmentation, from a marks image to a cut-out mask matrix.
// Used once and dropped; instances share nothing and belong to one thread.
class GrabCutSegmenter {
public:
    // Fewest pixels of each side GrabCut fits its colour models on: one per
    // model component.
    static constexpr int kMinimumModelSamples = 5;
    // Keep marks covering all but this many pixels leave nothing to decide.
    static constexpr int kMinimumUndecidedPixels = 40;
    // Iterations stop once at most one pixel in this many changed label.
    static constexpr int kSettledFraction = 10000;
    // Pixels of the reduced copy a black-and-white mask's colour models are learnt on.
    static constexpr int kModelPixels = 40000;
    // Iterations each pass of a cut-out runs at most.
    static constexpr int32_t kIterationCount = 5;
    // With keep marks alone, how far from them (a share of the image's
    // diagonal) unmarked pixels start as probably kept.
    static constexpr double kKeepMarksReach = 0.1;
    // Inside enclosing remove marks, how far from them (a share of the
    // deepest pixel's distance) unmarked pixels nearer them start as
    // probably removed.
    static constexpr double kEnclosedBandShare = 0.15;

    // Four-channel result (R = G = B = 0 keep, 255 remove; X = 255), or an
    // empty matrix when the marks are not usable.
    cv::Mat segment(const QImage& image, const QImage& marks, int32_t iterationCount);
    // GrabCut labels read from the marks, or an empty matrix when unusable.
    cv::Mat labelsFromMarks(const QImage& marks);
    cv::Mat resultMask(const QSizeF& size) const;
    // The grey mask image of a segment() result of `size`: one that keeps
    // everything when the marks were unusable.
    static QImage maskImage(const cv::Mat& result, const QSize& size);

    // An earlier cut-out of the image (255 where it kept a pixel): unmarked
    // pixels start from it instead of from the nearer mark.
    void setEarlierCutout(const cv::Mat& kept) { _earlierCutout = kept; }

    bool blackAndWhiteMask() const { return _blackAndWhiteMask; }
    void setBlackAndWhiteMask(bool value) { _blackAndWhiteMask = value; }

private:
    int labelForPixel(uchar red, uchar green) const;
    void iterateUntilSettled(const cv::Mat& rgb, cv::Mat& labels, int32_t iterationCount);
    void segmentBand(const cv::Mat& rgb, int32_t iterationCount);
    void cutBand(const cv::Mat& rgb);

    // The labels read from the marks, then worked on in place.
    cv::Mat _labels;
    // Holds the colour models the band cut reuses.
    GrabCutCore _core;
    cv::Mat _earlierCutout;
    bool _blackAndWhiteMask = false;
};

} // namespace tessivo
