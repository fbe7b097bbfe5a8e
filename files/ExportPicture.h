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

    struct Preview {
        // At most `side` pixels long.
        QImage picture;
        // The full-size picture's; empty when there is none.
        QSize size;
    };

    // The full-size picture for `choices`.
    static QImage render(const Source& source, const ExportChoices& choices,
                         QString* error = nullptr);
    // The picture scaled down after the trim, so that a small subject in a
    // large photo still previews sharply.
    static Preview preview(const Source& source, const ExportChoices& choices, int side);
    // Renders the full-size picture and writes it to `path` in the chosen
    // format, replacing an existing file only once the new one is complete.
    static bool write(const Source& source, const ExportChoices& choices, const QString& path,
                      QString* error = nullptr);

private:
    // The plane the engine frames: the cut-out, or the montage's cut-out as
    // placed, over nothing.
    static QImage plane(const Source& source, const ExportChoices& choices);
    static bool usesMontage(const Source& source, const ExportChoices& choices);
    static QImage render(const Source& source, const ExportChoices& choices,
                         const ExportSettings& settings, const QImage& plane, QString* error);
};

} // namespace tessivo
