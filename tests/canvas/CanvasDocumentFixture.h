#pragma once

#include "Canvas.h"
#include "Document.h"
#include "StrokeLayer.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace tessivo {

// Counts the posts of one notification and keeps the last object.
class NotificationRecorder : public QObject {
public:
    explicit NotificationRecorder(const QString& name);
    int count = 0;
    QVariant last;
};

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
    NotificationRecorder eraseState{StrokeLayer::EraseButtonStateNotification};
};

bool fullyTransparent(const QImage& image);

inline void PrintTo(const QPointF& p, std::ostream* os) {
    *os << "(" << p.x() << ", " << p.y() << ")";
}
inline void PrintTo(const QRectF& r, std::ostream* os) {
    *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}

} // namespace tessivo
