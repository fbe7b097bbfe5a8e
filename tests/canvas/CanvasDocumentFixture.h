#pragma once

#include "ASCSquiggleView.h"
#include "LQEditingHost.h"
#include "LQScrollView.h"
#include "LQUndoManager.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// A main window without canvas: the document and the overlay run headless.
class FakeHost : public LQEditingHost {};

// Counts the posts of one notification and keeps the last object.
class NotificationRecorder : public QObject {
public:
    explicit NotificationRecorder(const QString& name);
    int count = 0;
    QVariant last;
};

// A document with a window and a stroke overlay, a 600 x 400 photo opened.
class CanvasDocumentTest : public ::testing::Test {
protected:
    CanvasDocumentTest();

    // Every pixel of the photo tells its own position.
    static QImage makePhoto();

    // Draws like the canvas does: mouse-down, the same point again, then one
    // drag event per further point. Points are image pixels, y up.
    std::shared_ptr<ASCSquiggle> draw(int32_t brushType, const std::vector<QPointF>& points,
                                      double thickness = 10.0);
    void postUndo();
    void postRedo();

    const QImage photo = makePhoto();
    FakeHost host;
    LQUndoManager document;
    ASCSquiggleView view{&document};
    NotificationRecorder runs{LQScrollView::StartGrabcutNotification};
    NotificationRecorder eraseState{ASCSquiggleView::EraseButtonStateNotification};
};

bool fullyTransparent(const QImage& image);

inline void PrintTo(const QPointF& p, std::ostream* os) {
    *os << "(" << p.x() << ", " << p.y() << ")";
}
inline void PrintTo(const QRectF& r, std::ostream* os) {
    *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
