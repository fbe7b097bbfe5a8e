#pragma once

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QString>

#include <optional>

namespace tessivo {

// How a cut-out is written out: file format, framing, backdrop, shadow and
// size. Lengths that follow the subject (trim margin in percent, shadow) are
// shares of the subject's longer side, so that a reduced preview and the
// full-size file look alike.
struct ExportSettings {
    enum class Format { Png, WebP, Jpeg };

    static constexpr int kDefaultJpegQuality = 90;
    // Qt's WebP writer stores quality 100 losslessly, anything lower lossy.
    static constexpr int kLosslessWebPQuality = 100;

    Format format = Format::Png;
    // 1-100; none: the format's default (lossless WebP, JPEG at 90). PNG has none.
    std::optional<int> quality;

    // Cropped to the visible subject (and its shadow), grown by the margin.
    bool trim = false;
    double trimMargin = 0;
    bool trimMarginInPercent = false;

    // None: transparent.
    std::optional<QColor> background;

    bool shadow = false;
    QPointF shadowOffsetPercent{1.5, 2.5};
    // The Gaussian's standard deviation.
    double shadowBlurPercent = 2.0;
    double shadowOpacity = 0.5;

    // The output's longer side in pixels, never enlarged; 0: full size.
    int maxSize = 0;

    int effectiveQuality() const;
    // The file suffix, without the dot.
    QString suffix() const;
    // The name QImageWriter knows the format by.
    QByteArray writerFormat() const;
    // Why these settings cannot be written; empty when they can.
    QString problem() const;

    static std::optional<Format> formatNamed(const QString& name);
};

} // namespace tessivo
