#pragma once

#include "Canvas.h"
#include "Document.h"
#include "StrokeLayer.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSignalSpy>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace tessivo {

// Counts the document's requests for a cut-out.
class RunRecorder : public QObject {
public:
    explicit RunRecorder(Document& document);
    int count = 0;
};

// A document with a stroke overlay and no window, a 600 x 400 photo opened.
class CanvasDocumentTest : public ::testing::Test {
protected:
    CanvasDocumentTest();

    // Every pixel of the photo tells its own position.
    static QImage makePhoto();

    // Draws like the canvas does: mouse-down, the same point again, then one
    // drag event per further point. Points are image pixels.
    std::shared_ptr<Stroke> draw(int32_t brushType, const std::vector<QPointF>& points,
                                 double thickness = 10.0);
    void postUndo();
    void postRedo();

    const QImage photo = makePhoto();
    Document document;
    StrokeLayer view{document};
    RunRecorder runs{document};
    QSignalSpy eraseState{&view, &StrokeLayer::canEraseChanged};
};

bool fullyTransparent(const QImage& image);

// The first argument of the last signal `spy` recorded; invalid when there was none.
inline QVariant lastArgument(const QSignalSpy& spy) {
    return spy.isEmpty() ? QVariant() : spy.last().value(0);
}

inline void PrintTo(const QPointF& p, std::ostream* os) {
    *os << "(" << p.x() << ", " << p.y() << ")";
}
inline void PrintTo(const QRectF& r, std::ostream* os) {
    *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}

} // namespace tessivo
