/*
 * Writes a batch's settings back out as command-line arguments for the run of a single photo, with
 * the optional ones added only when they are set.
 */
#include "CutoutOptions.h"

namespace tessivo {

QStringList CutoutOptions::photoRunOptions() const {
    // With 17 significant digits a double survives the trip through text unchanged: 0.1 is written
    // as 0.10000000000000001.
    QStringList arguments{QStringLiteral("--quality"),   QString::number(firstPassQuality, 'g', 17),
                          QStringLiteral("--edge-blur"), QString::number(edgeBlurRadius, 'g', 17),
                          QStringLiteral("--format"),    output.suffix()};
    if (!cleanEdgeColours)
        arguments << QStringLiteral("--keep-edge-colours");
    if (detailedEdges)
        arguments << QStringLiteral("--edges") << QStringLiteral("detailed");
    if (output.quality)
        arguments << QStringLiteral("--output-quality") << QString::number(*output.quality);
    // Margin and unit share one argument: a margin of 5 gives --trim=5% in percent and --trim=5
    // otherwise.
    if (output.trim)
        arguments << QStringLiteral("--trim=%1%2")
                         .arg(output.trimMargin, 0, 'g', 17)
                         .arg(output.trimMarginInPercent ? QStringLiteral("%") : QString());
    // HexRgb writes #rrggbb, so an alpha value is not passed on.
    if (output.background)
        arguments << QStringLiteral("--background") << output.background->name(QColor::HexRgb);
    if (output.shadow)
        arguments << QStringLiteral("--shadow");
    if (output.maxSize > 0)
        arguments << QStringLiteral("--max-size") << QString::number(output.maxSize);
    return arguments;
}

} // namespace tessivo
