/*
 * Builds the picture of an export in two steps: the engine trims, shadows and scales a plane that
 * holds only the cut-out, then a montage's backdrop is painted under the result. Full render,
 * preview and file write share the private render, so a preview differs from the full picture only
 * by its size limit. Nothing is kept between calls.
 */
#include "ExportPicture.h"

#include "CutoutExport.h"
#include "ImageFileIO.h"

#include <QPainter>

#include <algorithm>

namespace tessivo {

namespace {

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

// Asked when the plane is made and again when the backdrop is added, as the two must agree. A
// montage choice without a usable backdrop falls back to the plain cut-out.
bool ExportPicture::usesMontage(const Source& source, const ExportChoices& choices) {
    return choices.background == ExportChoices::Background::Montage && source.montage &&
           !source.montage->backdrop.isNull();
}

QImage ExportPicture::plane(const Source& source, const ExportChoices& choices) {
    if (!usesMontage(source, choices))
        return source.cutout;
    MontageTool::Composition placed = *source.montage;
    // Transparent but of the backdrop's size, so the cut-out keeps its place and a frame found on
    // the plane also fits the backdrop.
    QImage clear(placed.backdrop.size(), QImage::Format_RGBA8888_Premultiplied);
    if (clear.isNull())
        return {};
    clear.fill(Qt::transparent);
    placed.backdrop = clear;
    return MontageTool::composeMontage(placed);
}

QImage ExportPicture::render(const Source& source, const ExportChoices& choices, QString* error) {
    return render(source, choices, choices.exportSettings(), plane(source, choices), error);
}

ExportPicture::Preview ExportPicture::preview(const Source& source, const ExportChoices& choices,
                                              int side) {
    const QImage cutout = plane(source, choices);
    ExportSettings settings = choices.exportSettings();
    // Measured before the limit is lowered below, so it tells the full-size picture.
    const QSize size = CutoutExport(settings).pictureSize(cutout);
    // Zero or less means no limit: with a side of 320, limits of 0 and 2000 become 320, while 200
    // stays.
    settings.maxSize = settings.maxSize > 0 ? std::min(settings.maxSize, side) : side;
    return {render(source, choices, settings, cutout, nullptr), size};
}

QImage ExportPicture::render(const Source& source, const ExportChoices& choices,
                             const ExportSettings& settings, const QImage& plane, QString* error) {
    const CutoutExport exporter(settings);
    const QImage picture = exporter.compose(plane, error);
    if (picture.isNull() || !usesMontage(source, choices))
        return picture;
    return overBackdrop(picture, source.montage->backdrop, exporter.frame(plane));
}

bool ExportPicture::write(const Source& source, const ExportChoices& choices, const QString& path,
                          QString* error) {
    // Checked first, so choices with a problem cost no render and leave the path untouched.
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
