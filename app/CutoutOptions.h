#pragma once

#include "CutoutEngine.h"
#include "ExportSettings.h"

#include <QString>
#include <QStringList>

namespace tessivo {

// What tessivo-cutout was asked to do. File names are as fileNameText()
// gives them.
struct CutoutOptions {
    QString photoPath;
    QString marksPath;
    QString outputPath;
    double firstPassQuality = CutoutEngine::kDefaultFirstPassQuality;
    double edgeBlurRadius = CutoutEngine::kDefaultEdgeBlurRadius;
    bool timings = false;
    bool cleanEdgeColours = true;
    // The edge band matted from the photo's colours instead of feathered.
    bool detailedEdges = false;
    ExportSettings output;

    // A folder of photos: photoPath, marksPath and outputPath are folders.
    bool batch = false;
    // Photos cut out at once in a batch; 0: as many as memory allows, at most the cores.
    int jobs = 0;

    // The options of one photo's run in a batch, without the file names.
    QStringList photoRunOptions() const;
};

} // namespace tessivo
