#pragma once

#include "CutoutOptions.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QObject>

#include <optional>

class QProcess;

namespace tessivo {

// tessivo-cutout --batch: cuts out every photo of a folder, each in a run of
// the program itself on that one photo, a few runs at once. A run that
// fails, runs out of memory or crashes takes no other photo with it, and
// each writes its file as the single-photo command does: checked first,
// replaced only once complete.
class BatchCutout : public QObject {
    Q_OBJECT
public:
    explicit BatchCutout(const CutoutOptions& options);
    ~BatchCutout() override;

    // Returns the exit code: 0 when every photo was written, else the worst
    // failure's.
    int run();

    // Runs at once when --jobs is not given: as many as the available memory
    // holds for photos of `largestPixels` written as `format`, at most one a
    // core.
    static int defaultJobs(qint64 largestPixels, ExportSettings::Format format);

private:
    struct Photo {
        QString name;
        QString path;
        QString marks;
        QString output;
        // Why it cannot be cut out, found before any run, and the exit code.
        QString problem;
        int problemCode = 0;
        QElapsedTimer clock;
    };

    std::optional<int> checkFolders() const;
    void findPhotos();
    void findMarks();
    qint64 largestPhotoPixels() const;
    void startNext();
    void startRun(int index);
    void runEnded(int index, QProcess* process);
    void finishPhoto(int index, int code, const QString& message);
    void forwardSignal(int signal);
    int printSummary() const;

    CutoutOptions _options;
    QList<Photo> _photos;
    int _jobs = 1;
    int _next = 0;
    int _finished = 0;
    int _written = 0;
    int _running = 0;
    int _worst = 0;
    // A signal came: no other photo starts.
    bool _stopping = false;
    QList<QProcess*> _processes;
    QEventLoop _loop;
    QElapsedTimer _clock;
};

} // namespace tessivo
