#pragma once

#include "ExportChoices.h"
#include "MontageTool.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace tessivo {

// Makes and writes the picture of an export: the cut-out (or, with the
// montage as background, the cut-out as placed over its backdrop) framed,
// shadowed and scaled as the choices say. Values in, values out: runs on any
// thread.
class ExportPicture {
public:
    // What an export is made from, taken on the main thread.
    struct Source {
        // The cut-out as Save writes it, edge colours cleaned as set.
        QImage cutout;
        // In montage mode, the montage as composed on screen.
        std::optional<MontageTool::Composition> montage;
    };

    // `source` reduced so that its longer side is at most `longest`; `scale`
    // receives the factor (1 when it was small enough already).
    static Source reduced(const Source& source, int longest, double* scale);
    // The picture for `choices`. `scale` < 1 renders a copy reduced by it:
    // lengths in pixels follow, and the size limit is left out.
    static QImage render(const Source& source, const ExportChoices& choices,
                         QString* error = nullptr, double scale = 1);
    // The size of the full-size picture; empty when there is none.
    static QSize size(const Source& source, const ExportChoices& choices);
    // Renders the full-size picture and writes it to `path` in the chosen
    // format, replacing an existing file only once the new one is complete.
    static bool write(const Source& source, const ExportChoices& choices, const QString& path,
                      QString* error = nullptr);

private:
    // The plane the engine frames: the cut-out, or the montage's cut-out as
    // placed, over nothing.
    static QImage plane(const Source& source, const ExportChoices& choices);
    static bool usesMontage(const Source& source, const ExportChoices& choices);
};

} // namespace tessivo
