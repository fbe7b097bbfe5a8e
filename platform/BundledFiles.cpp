/*
 * Finds the folder of bundled files and tells whether a path lies among its sample photos. Each
 * lookup builds on the one before, root, then examples folder, then the sample test, so an empty
 * root ends in "not a sample".
 */
#include "BundledFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tessivo {

QString BundledFiles::resourcePath() {
    // The override wins even when no such folder exists; only the fallback beside the binary is
    // checked.
    const QString overridden = qEnvironmentVariable("TESSIVO_RESOURCES");
    if (!overridden.isEmpty())
        return QDir(overridden).absolutePath();
    const QString candidate = QDir(QCoreApplication::applicationDirPath())
                                  .absoluteFilePath(QStringLiteral("../share/tessivo"));
    return QFileInfo(candidate).isDir() ? QFileInfo(candidate).canonicalFilePath() : QString();
}

QString BundledFiles::examplesPath() {
    const QString root = resourcePath();
    if (root.isEmpty())
        return {};
    return QFileInfo(QDir(root).filePath(QLatin1String(kExamplesFolder))).canonicalFilePath();
}

bool BundledFiles::isBundledSample(const QString& path) {
    const QString examples = examplesPath();
    const QString file = QFileInfo(path).canonicalFilePath();
    // Canonical paths: a name that merely contains the folder's name, or a
    // link pointing elsewhere, does not count.
    return !examples.isEmpty() && !file.isEmpty() && file.startsWith(examples + QLatin1Char('/'));
}

} // namespace tessivo
