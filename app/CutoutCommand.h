#pragma once

#include "CutoutOptions.h"
#include "CutoutRunner.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace tessivo {

// tessivo-cutout: reads a photo and its marks, runs the cut-out headless and
// writes the result as PNG, WebP or JPEG, framed as asked; or does so for a
// folder of photos (BatchCutout). Needs a QCoreApplication, nothing more.
class CutoutCommand {
public:
    enum ExitCode : int {
        ExitSuccess = 0,
        ExitCutoutFailed = 1,
        ExitUsage = 2,
        ExitUnreadableInput = 3,
        ExitSizeMismatch = 4,
        ExitUnwritableOutput = 5,
    };

    // `arguments` starts with the program name; its file names are as
    // fileNameText() gives them.
    // Returns the process's exit code.
    int run(const QStringList& arguments);

    // One line on stderr, after the program's name.
    static void printLine(const QString& message);
    // printLine(), returning `code`.
    static int fail(int code, const QString& message);
    // Why OUT cannot take the result, found before any work; none when it can.
    static std::optional<QString> outputProblem(const CutoutOptions& options);

private:
    using Options = CutoutOptions;

    // The exit code when the command ends here (usage error or --help).
    static std::optional<int> parse(const QStringList& arguments, Options* options);
    static int loadInputs(const Options& options, QImage* photo, QImage* marks);
    int cutOut(const Options& options);
    static int writeOutput(const Options& options, QImage cutout);
    // Records the run's results and ends the wait for them.
    void followRunner();
    void recordFirstCutout(const QImage& image);
    void recordTileCounts();
    void runFinished(bool hadSecondPass, const QImage& finalImage);
    // False when stdout did not take them.
    bool printTimings(const QSize& photoSize) const;

    CutoutRunner _runner;
    QEventLoop _loop;
    QElapsedTimer _clock;
    QImage _firstImage;
    QImage _finalImage;
    double _firstPassSeconds = 0;
    double _finalSeconds = 0;
    int _tiles = 0;
    int _edgeTiles = 0;
    QSize _reducedSize;
    WorkFailure _failure = WorkFailure::None;
};

} // namespace tessivo
