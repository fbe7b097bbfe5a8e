#pragma once

// The whole cut-out, as tessivo-cutout makes it at its default settings,
// measured on a folder of real photos with true masks (see RealPhotoSet.h):
// strokes drawn sparsely and densely, a lasso, and clicks.

#include <QString>

namespace tessivo {

struct RealPhotoOptions {
    QString dir;
    QString dumpDir; // when set, receives each photo's marks over its cut-out
    bool clicks = true;
    int limit = 0; // 0: every photo
    int every = 1;
};

// Prints a line per photo, a summary table and one JSON line of the
// aggregates, progress on stderr. Returns the exit code.
int runRealPhotoBench(const RealPhotoOptions& options);

} // namespace tessivo
