#pragma once

// The development set: generated scenes whose true masks are known, with
// their realistic colour variety (textures, gradients, several colours per
// region, soft edges), and marks for them drawn the ways people mark a photo.

#include <QImage>

#include <opencv2/core.hpp>

#include <cstdint>
#include <vector>

namespace tessivo {

// Below the first-pass budget, so the first pass sees every pixel.
inline const cv::Size kSceneSize(400, 300);
inline constexpr int kSceneCount = 8;
inline constexpr uint64_t kFirstSeed = 7001;

// A stroke or two per side, a handful per side, remove colour over
// everything outside a band hugging the subject.
enum class Style { Sparse, Dense, Lasso };
inline constexpr Style kStyles[] = {Style::Sparse, Style::Dense, Style::Lasso};
const char* styleName(Style style);

struct GeneratedScene {
    cv::Mat photo;      // CV_8UC3, RGB
    cv::Mat subject;    // CV_8UC1, 255 on the subject
    cv::Mat foreground; // CV_8UC3, RGB: the subject's look, also beyond its outline
};

// Scene `index` of the set, and the seed of its marks in `style`.
uint64_t sceneSeed(int index);
uint64_t marksSeed(int index, Style style);

GeneratedScene makeScene(uint64_t seed);
// A colour at least `apart` from each of `others`.
cv::Vec3d colourApartFrom(const std::vector<cv::Vec3d>& others, double apart, cv::RNG& rng);
// A blob with a wavy outline around the middle of the frame, 255 inside.
cv::Mat subjectShape(cv::RNG& rng);
// Keep green, remove red, on a transparent image of the scene's size.
QImage marksFor(const GeneratedScene& scene, Style style, uint64_t seed);

} // namespace tessivo
