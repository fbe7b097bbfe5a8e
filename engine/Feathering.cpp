/*
 * Turns a keep/remove mask into a finished cut-out: the edge is softened by a guided filter or
 * matted from the photo, then the partly kept pixels may be recoloured. featheredCutout runs the
 * whole chain; within it edgeMask chooses between matting and featheredMask, and cutOut applies
 * the outcome to the photo. No state is kept between calls. Sizes decide what takes part: a guide
 * or marks that do not match are passed over.
 */
#include "Feathering.h"

#include "BandMatting.h"
#include "EdgeColourCleaning.h"
#include "ImageOpenCV.h"
#include "MaskSmoothing.h"

#include <algorithm>

namespace tessivo {

QImage featheredMask(const QImage& mask, const cv::Mat& guide, double radius) {
    if (radius == 0.0 || mask.isNull())
        return mask;
    const cv::Mat source = CVMat1(mask);
    if (guide.rows != source.rows || guide.cols != source.cols)
        return mask;
    // Bounded before the conversion: a double beyond int's range has no int value.
    const double longer = std::max(source.cols, source.rows);
    // The cap is the longer side: radius 5000 on an 800 x 600 mask becomes 800. The conversion
    // drops fractions, so 2.7 filters at 2.
    return imageFromCVMat(
        guidedFilterNearEdges(guide, source, int(std::min(radius, longer)), kEdgeBlurEps));
}

QImage edgeMask(const QImage& mask, const cv::Mat& guide, double radius, const MarkedAreas& marks,
                bool detailed, const std::function<bool()>& wanted) {
    // The size test comes first, so an unset detail map is not counted.
    const bool paintedDetail =
        marks.detail.size() == guide.size() && cv::countNonZero(marks.detail) > 0;
    const bool fits = !mask.isNull() && guide.size() == cv::Size(mask.width(), mask.height());
    if (!fits || (!detailed && !paintedDetail))
        return featheredMask(mask, guide, radius);
    // With painted detail alone, matting starts from the feathered mask, so the radius still has
    // its effect there.
    const QImage start = detailed ? mask : featheredMask(mask, guide, radius);
    // Marks of another size belong to another photo.
    const auto fitting = [&](const cv::Mat& m) { return m.size() == guide.size() ? m : cv::Mat(); };
    const BandMattingInput input{
        guide,   CVMat1(start), fitting(marks.keep), fitting(marks.remove), fitting(marks.detail),
        detailed};
    const cv::Mat matted = mattedMask(input, wanted);
    return matted.empty() ? QImage() : imageFromCVMat(matted);
}

QImage cutOut(const QImage& image, const cv::Mat& guide, const QImage& mask, bool cleanEdges) {
    if (!cleanEdges || mask.isNull() || guide.empty() ||
        guide.size() != cv::Size(mask.width(), mask.height()))
        return maskedImage(image, mask);
    QImage cutout = maskedImage(image, mask);
    if (cutout.format() != QImage::Format_RGBA8888_Premultiplied)
        return cutout;
    // A header over the cut-out's own memory, not a copy: what the cleaning writes lands in the
    // image. The stride is passed because Qt may pad its rows.
    cv::Mat pixels(cutout.height(), cutout.width(), CV_8UC4, cutout.bits(),
                   size_t(cutout.bytesPerLine()));
    // The mask counts removal and the cleaning wants opacity: mask 55 becomes alpha 200.
    const cv::Mat alpha = cv::Scalar::all(255) - CVMat1(mask);
    cleanEdgeColours(guide, alpha, pixels);
    return cutout;
}

QImage featheredCutout(const BlurSource& source, double radius) {
    // A mask of another photo (a run stopped half-way) is no result for this one.
    if (source.mask.isNull() || source.image.isNull() || source.mask.size() != source.image.size())
        return {};
    const cv::Mat guide = source.guide.empty() ? CVMat3(source.image) : source.guide;
    return cutOut(source.image, guide,
                  edgeMask(source.mask, guide, radius, source.marks, source.detailedEdges),
                  source.cleanEdges);
}

} // namespace tessivo
