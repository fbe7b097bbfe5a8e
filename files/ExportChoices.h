#pragma once

#include "ExportSettings.h"

#include <QColor>
#include <QString>

namespace tessivo {

// What the Export dialog lets the user choose, remembered from one export to
// the next. The framing and the shadow are the engine's settings as they are;
// the rest (background, quality, size) is kept as the dialog shows it.
struct ExportChoices {
    enum class Background { Transparent, Colour, Montage };

    static constexpr int kDefaultLongerSide = 2000;

    // Format, trim and shadow; background, quality and size come from below.
    ExportSettings settings;
    Background background = Background::Transparent;
    QColor colour = Qt::white;
    bool webpLossless = true;
    // Lossy WebP and JPEG.
    int quality = ExportSettings::kDefaultJpegQuality;
    bool limitSize = false;
    int longerSide = kDefaultLongerSide;

    // The engine's settings for the picture. The montage is laid under the
    // picture by the export itself, so it asks the engine for no background.
    ExportSettings exportSettings() const;
    // JPEG has no transparency: without a background it cannot be chosen.
    bool allowsJpeg() const { return background != Background::Transparent; }
    // Why these choices cannot be written; empty when they can.
    QString problem() const;

    // The last choices stored, or the defaults.
    static ExportChoices remembered();
    void remember() const;
};

} // namespace tessivo
