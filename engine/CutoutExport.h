#pragma once

#include "ExportSettings.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <optional>

namespace tessivo {

// Turns a full-size cut-out into the picture an export writes, as its
// settings ask: trimmed, scaled down, over a background, with a shadow.
// Needs no display; safe to run on any thread.
class CutoutExport {
public:
    explicit CutoutExport(const ExportSettings& settings) : _settings(settings) {}

    const ExportSettings& settings() const { return _settings; }

    // `cutout`: the photo cut out, alpha included, edge colours cleaned as
    // for saving. The result is in the working format (RGBX8888 over an
    // opaque background); it is `cutout` itself when the settings change
    // nothing. Null with `error` set when
    // nothing is visible to trim to or memory runs out.
    QImage compose(const QImage& cutout, QString* error = nullptr) const;
    // Encodes `picture` (from compose()) in the settings' format, replacing
    // `path` only once the new file is complete.
    bool write(const QImage& picture, const QString& path, QString* error = nullptr) const;

    // The part of the cut-out's plane the picture shows, before scaling; it
    // may reach past the cut-out (a trim margin, a shadow). Empty when
    // trimming finds nothing visible.
    QRect frame(const QImage& cutout) const;
    // The size of the picture compose() makes; empty when trimming finds
    // nothing visible.
    QSize pictureSize(const QImage& cutout) const;
    // The bounding box of the visible pixels (alpha from 8 of 255 up);
    // empty when there are none.
    static QRect subjectBox(const QImage& cutout);

private:
    struct Geometry;
    Geometry geometry(const QRect& image, const QRect& subject) const;
    // None when trimming finds nothing visible.
    std::optional<Geometry> geometryOf(const QImage& cutout) const;
    // Lays the `source` part of `in` into `out`, with its shadow.
    void drawCutout(QImage& out, const QImage& in, const QRect& source, const Geometry& g) const;

    ExportSettings _settings;
};

} // namespace tessivo
