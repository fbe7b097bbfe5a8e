#pragma once

// Real photos with the true mask of one subject each, the marks people would
// give them (strokes drawn the ways people draw, a lasso, clicks), the
// cut-out made from those marks exactly as tessivo-cutout makes it, and the
// scores of that cut-out against the true mask.

#include "DevelopmentSet.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <opencv2/core.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace tessivo {

class CutoutRunner;

// ---- the set ----

struct RealPhoto {
    QString name;
    QImage photo;    // as the command line loads it
    cv::Mat subject; // CV_8UC1, 255 on the subject
};

// A folder holding photos/NAME.jpg and masks/NAME.png (8-bit, 255 = subject).
class RealPhotoSet {
public:
    // Names in order; every `every`-th of them, then the first `limit` (0: all).
    RealPhotoSet(const QString& dir, int limit = 0, int every = 1);

    const QString& dir() const { return _dir; }
    const QStringList& names() const { return _names; }
    // A null photo, and why in `error`, when a file is unreadable or the
    // mask is not the photo's size.
    RealPhoto load(const QString& name, QString* error) const;

private:
    QString _dir;
    QStringList _names;
};

// ---- marks: CV_8UC1, one of these per pixel ----

inline constexpr uchar kNoMark = 0;
inline constexpr uchar kKeepMark = 1;
inline constexpr uchar kRemoveMark = 2;

// Keep green, remove red, the rest transparent, as the canvas paints them.
QImage marksImage(const cv::Mat& marks);

// Deterministic per photo and style, whatever order the photos run in.
uint64_t photoMarksSeed(const QString& name, Style style);
// Strokes drawn the way people draw in `style` (a lasso: remove colour over
// the far surround and a keep stroke) on the photo of `subject`.
cv::Mat simulatedMarks(const cv::Mat& subject, Style style, uint64_t seed);

// How much of the photo one kind of marks covers, how far its pixels lie
// from the true outline on average and how many lie on the wrong side of it,
// as shares of the pixels, of the photo's diagonal and of the marks.
struct MarkSpread {
    double coverage = 0;
    double distance = 0;
    double wrongSide = 0;
};
MarkSpread markSpread(const cv::Mat& marks, uchar kind, const cv::Mat& subject);

// ---- scores ----

// `kept` and `subject`: CV_8UC1, non-zero where kept / on the subject.
double iouOf(const cv::Mat& kept, const cv::Mat& subject);

// Marked pixels the cut-out went against, counting only those clear of the
// other kind of marks (where a careless brush may have crossed).
inline constexpr double kDisobeyedClearance = 6.0;
int disobeyedPixels(const cv::Mat& marks, const cv::Mat& kept);

// ---- clicks ----

inline constexpr int kMaxClicks = 20;
inline constexpr int kClickRadius = 5;

// Where the next click goes, after `kept` came from the clicks so far.
struct Click {
    cv::Point at;
    uchar kind = kNoMark; // kNoMark: nothing left to correct
};
Click nextClick(const cv::Mat& subject, const cv::Mat& kept, const std::vector<Click>& done);

struct ClickSession {
    std::vector<double> iou; // after 1 .. kMaxClicks clicks
    cv::Mat marks, kept;     // of the last run
    int runs = 0;
    int disobeyedRuns = 0;
    int disobeyedPixels = 0;
    int failures = 0;
};
// Clicks one at a time, each run on all clicks so far (`keptFor` makes the
// cut-out from marks), until the IoU reaches `stopAt`; later click counts
// carry the last IoU.
ClickSession clickSession(const cv::Mat& subject,
                          const std::function<cv::Mat(const cv::Mat& marks)>& keptFor,
                          double stopAt = 0.90);
// Clicks the session needed to reach `iou`; kMaxClicks when it never did.
int clicksToReach(const ClickSession& session, double iou);

// ---- the cut-out ----

struct PipelineResult {
    cv::Mat kept;  // CV_8UC1, 255 where the cut-out's alpha is at least half; empty on failure
    cv::Mat alpha; // CV_8UC1, the cut-out's alpha; empty on failure
    double seconds = 0;
};
// A whole run of `runner` on `photo` and `marks`, waited for in an event
// loop: the second pass's result when the run had one, else the first, as
// tessivo-cutout takes it.
PipelineResult pipelineCutout(CutoutRunner& runner, const QImage& photo, const QImage& marks);

} // namespace tessivo
