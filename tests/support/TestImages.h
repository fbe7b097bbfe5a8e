#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>

#include <functional>

namespace tessivo {

// Small synthetic photos and marks for the engine's tests.
namespace TestImages {

// A textured disc (the subject) on a differently textured background, in the
// standard rendering. `subject` receives the true subject mask if given
// (Grayscale8: 0 subject, 255 background).
QImage discScene(const QSize& size, QImage* subject = nullptr);

// Like discScene, but the subject's outline is finely waved and its edge
// soft (a pixel of blend), on the same textures: detail a reduced copy loses.
// The marks of discSceneMarks fit it.
QImage wavyScene(const QSize& size, QImage* subject = nullptr);

// Marks for discScene: a keep stroke inside the disc and a remove stroke
// frame near the border, drawn like the brushes draw them.
QImage discSceneMarks(const QSize& size);

// A grey mask (Grayscale8) whose pixel at (x, y) is `value(x, y)`.
QImage greyMask(const QSize& size, const std::function<uchar(int x, int y)>& value);

// Intersection over union of the subjects (pixels below 128) of two grey masks.
double maskIoU(const QImage& a, const QImage& b);

// The alpha channel of a cut-out as a grey subject mask (opaque = 0).
QImage subjectFromAlpha(const QImage& cutout);

// discScene as JPEG bytes, with the frame size of its header replaced by
// `claimed` when that is valid, and only the first `keep` (0 < keep <= 1) of
// the bytes.
QByteArray damagedJpeg(const QSize& size, const QSize& claimed, double keep);

// Waits for `done` while processing events; false on timeout.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 120000);

} // namespace TestImages

} // namespace tessivo
