/*
 * Builds benchmark input by enlarging a sample photo to a requested pixel count, adding noise and
 * pairing it with marks. makeScene draws the marks from point lists chosen by file name and sample
 * size, while enlargedScene scales marks it is given. Both take their target from
 * sizeForMegapixels, so photo and marks are made for the same dimensions. The noise seed is fixed,
 * so repeated runs on one sample and size work on the same pixels.
 */
#include "BenchScene.h"

#include "ImageFileIO.h"
#include "ImageOpenCV.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace tessivo {

namespace {

// Upscaled photos are unnaturally smooth; sensor-like noise gives GrabCut's
// colour models realistic work.
constexpr double kNoiseSigma = 4.0;
constexpr uint64_t kNoiseSeed = 20240611;
struct Stroke {
    bool keep;
    std::vector<QPointF> points;
};

// Strokes in the coordinates of a photo of size `reference` (y down).
struct Marking {
    QSizeF reference;
    std::vector<Stroke> strokes;
};

Marking astronautMarking() {
    return {QSizeF(512, 512),
            {{true, {{225, 35}, {225, 165}, {215, 260}, {205, 480}}},
             {true, {{95, 380}, {170, 320}, {330, 320}}},
             {true, {{330, 430}, {440, 440}}},
             {false, {{130, 130}, {125, 12}, {40, 15}, {40, 190}, {12, 300}, {10, 500}}},
             {false, {{320, 130}, {330, 12}, {490, 15}, {495, 330}, {395, 318}}},
             {false, {{15, 15}, {75, 170}}},
             {false, {{415, 30}, {418, 190}}}}};
}

Marking catMarking() {
    return {QSizeF(451, 300),
            {{true, {{230, 25}, {240, 270}}},
             {true, {{70, 160}, {320, 170}}},
             {false, {{430, 15}, {425, 290}}},
             {false, {{8, 10}, {8, 100}}}}};
}

// Any other photo: a keep stroke down the middle, a remove frame at the border.
Marking centreMarking() {
    // A reference of 100 by 100 makes the points percentages of the photo's width and height.
    return {QSizeF(100, 100),
            {{true, {{50, 30}, {50, 75}}}, {false, {{3, 3}, {97, 3}, {97, 97}, {3, 97}, {3, 3}}}}};
}

// A point list fits one picture only, so both the name and the exact reference size must match; a
// resized file of the same name gets the centre marking.
Marking markingFor(const QString& path, const QSize& sampleSize) {
    const QString name = QFileInfo(path).fileName();
    const Marking astronaut = astronautMarking();
    if (name == QLatin1String("Photo_2.jpg") && sampleSize == astronaut.reference.toSize())
        return astronaut;
    const Marking cat = catMarking();
    if (name == QLatin1String("Photo_1.jpg") && sampleSize == cat.reference.toSize())
        return cat;
    return centreMarking();
}

QImage drawMarks(const Marking& marking, const QSize& size) {
    QImage marks(size, QImage::Format_RGBA8888_Premultiplied);
    marks.fill(Qt::transparent);
    QPainter painter(&marks);
    painter.setRenderHint(QPainter::Antialiasing);
    // Width and height scale separately. From a 512x512 reference to 2000x2000 the factor is
    // 3.90625, so point (225, 35) lands near (879, 137).
    const QTransform toPhoto = QTransform::fromScale(size.width() / marking.reference.width(),
                                                     size.height() / marking.reference.height());
    // Only the points go through the transform, so the pen width is worked out in target pixels: a
    // longer side of 2000 gives 31.25.
    const double width = std::max(size.width(), size.height()) * kBrushFraction;
    for (const Stroke& stroke : marking.strokes) {
        painter.setPen(QPen(stroke.keep ? kKeepColour : kRemoveColour, width, Qt::SolidLine,
                            Qt::RoundCap, Qt::RoundJoin));
        const QPolygonF line(QList<QPointF>(stroke.points.begin(), stroke.points.end()));
        painter.drawPolyline(toPhoto.map(line));
    }
    return marks;
}

// Solves width * height = megapixels * 1e6 for the sample's aspect ratio. A 400x300 sample at 12
// megapixels gives the root of 16e6, so 4000x3000. The sample's height must not be zero.
QSize sizeForMegapixels(const QSize& sample, double megapixels) {
    const double aspect = double(sample.width()) / sample.height();
    const double width = std::sqrt(megapixels * 1e6 * aspect);
    return QSize(qRound(width), qRound(width / aspect));
}

QImage texturedPhoto(const QImage& sample, const QSize& size) {
    cv::Mat pixels = CVMat(resizeImageToSize(sample, QSizeF(size), ImageInterpolationHigh));
    // Signed, because noise around zero is negative about half the time.
    cv::Mat noise(pixels.size(), CV_16SC4);
    cv::RNG rng(kNoiseSeed);
    rng.fill(noise, cv::RNG::NORMAL, 0.0, kNoiseSigma);
    // The sum saturates at 8 bits: 254 plus 5 gives 255 instead of wrapping round to 3.
    cv::add(pixels, noise, pixels, cv::noArray(), CV_8U);
    return imageFromCVMat(pixels);
}

} // namespace

Scene enlargedScene(const QImage& photo, const QImage& marks, double megapixels) {
    const QSize size = sizeForMegapixels(photo.size(), megapixels);
    // The marks are scaled without smoothing, which would blend keep and remove colours into tones
    // that are neither.
    return {texturedPhoto(photo, size),
            marks.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)};
}

Scene makeScene(const QImage& sample, const QString& path, double megapixels) {
    const QSize size = sizeForMegapixels(sample.size(), megapixels);
    return {texturedPhoto(sample, size), drawMarks(markingFor(path, sample.size()), size)};
}

QString defaultSamplePhoto() {
    for (const char* dir : {TESSIVO_EXAMPLES_DIR, TESSIVO_SAMPLE_PHOTOS_DIR}) {
        for (const char* name : {"Photo_2.jpg", "Photo_1.jpg"}) {
            const QString path = QDir(QString::fromUtf8(dir)).filePath(QLatin1String(name));
            if (QFileInfo::exists(path))
                return path;
        }
    }
    return {};
}

Scene makeDefaultScene(double megapixels, QString* path) {
    const QString sample = defaultSamplePhoto();
    // Set before the photo is loaded, so the caller gets the path even when loading fails.
    if (path)
        *path = sample;
    const QImage image = loadPhoto(sample).image;
    if (image.isNull()) {
        std::fprintf(stderr, "no sample photo in %s or %s\n", TESSIVO_EXAMPLES_DIR,
                     TESSIVO_SAMPLE_PHOTOS_DIR);
        return {};
    }
    return makeScene(image, sample, megapixels);
}

} // namespace tessivo
