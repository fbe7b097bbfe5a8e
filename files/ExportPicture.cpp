#include "ExportPicture.h"

#include "CutoutExport.h"
#include "ImageFileIO.h"
#include "ImageOpenCV.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tessivo {

namespace {

QImage reducedBy(const QImage& image, double scale) {
    if (image.isNull() || scale >= 1)
        return image;
    return resizeImageToSize(image,
                             QSizeF(std::max(1.0, std::round(image.width() * scale)),
                                    std::max(1.0, std::round(image.height() * scale))),
                             ImageInterpolationHigh);
}

// The part `frame` of the backdrop, scaled to `picture`, under it.
QImage overBackdrop(const QImage& picture, const QImage& backdrop, const QRect& frame) {
    QImage out(picture.size(), QImage::Format_RGBA8888_Premultiplied);
    if (out.isNull())
        return {};
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(out.rect()), backdrop, QRectF(frame));
    painter.drawImage(0, 0, picture);
    painter.end();
    return out;
}

} // namespace

bool ExportPicture::usesMontage(const Source& source, const ExportChoices& choices) {
    return choices.background == ExportChoices::Background::Montage && source.montage &&
           !source.montage->backdrop.isNull();
}

QImage ExportPicture::plane(const Source& source, const ExportChoices& choices) {
    if (!usesMontage(source, choices))
        return source.cutout;
    MontageTool::Composition placed = *source.montage;
    QImage clear(placed.backdrop.size(), QImage::Format_RGBA8888_Premultiplied);
    if (clear.isNull())
        return {};
    clear.fill(Qt::transparent);
    placed.backdrop = clear;
    return MontageTool::composeMontage(placed);
}

ExportPicture::Source ExportPicture::reduced(const Source& source, int longest, double* scale) {
    QSize full = source.cutout.size();
    if (source.montage)
        full = full.expandedTo(source.montage->backdrop.size());
    const int longer = std::max(full.width(), full.height());
    *scale = longer > longest ? double(longest) / longer : 1.0;
    if (*scale >= 1)
        return source;
    Source out{reducedBy(source.cutout, *scale), source.montage};
    if (out.montage) {
        MontageTool::Composition& m = *out.montage;
        m.backdrop = reducedBy(m.backdrop, *scale);
        m.cutout = reducedBy(m.cutout, *scale);
        const QRectF r = m.layerRect;
        m.layerRect = QRectF(r.topLeft() * *scale, r.size() * *scale);
    }
    return out;
}

QImage ExportPicture::render(const Source& source, const ExportChoices& choices, QString* error,
                             double scale) {
    ExportSettings settings = choices.exportSettings();
    if (scale < 1) {
        if (!settings.trimMarginInPercent)
            settings.trimMargin *= scale;
        settings.maxSize = 0;
    }
    const QImage cutout = plane(source, choices);
    const CutoutExport exporter(settings);
    const QImage picture = exporter.compose(cutout, error);
    if (picture.isNull() || !usesMontage(source, choices))
        return picture;
    return overBackdrop(picture, source.montage->backdrop, exporter.frame(cutout));
}

QSize ExportPicture::size(const Source& source, const ExportChoices& choices) {
    return CutoutExport(choices.exportSettings()).pictureSize(plane(source, choices));
}

bool ExportPicture::write(const Source& source, const ExportChoices& choices, const QString& path,
                          QString* error) {
    if (const QString problem = choices.problem(); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    const QImage picture = render(source, choices, error);
    if (picture.isNull())
        return false;
    const ExportSettings settings = choices.exportSettings();
    return writeImageFile(picture, path, settings.writerFormat(), settings.effectiveQuality(),
                          error);
}

} // namespace tessivo
