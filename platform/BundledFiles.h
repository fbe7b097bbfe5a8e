#pragma once

#include <QString>

namespace tessivo {

// The application's bundled files (sample photos, backdrops) live in
// <prefix>/share/tessivo beside the installed binary; a build tree mirrors
// that layout, so the same lookup works before installing.
class BundledFiles {
public:
    static constexpr const char* kExamplesFolder = "Examples";

    // The folder of bundled files; empty when none is found.
    static QString resourcePath();
    // The canonical folder of the bundled sample photos.
    static QString examplesPath();
    // True when `path` resolves to a file inside the sample photos' folder.
    static bool isBundledSample(const QString& path);
};

} // namespace tessivo
