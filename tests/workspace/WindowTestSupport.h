#pragma once

#include "ASCSquiggleView.h"
#include "LQScrollView.h"

#include <QPoint>
#include <QPointF>
#include <QTest>

// Where an image point (lower-left origin) shows in the canvas's viewport.
inline QPoint viewportPointForImagePoint(const LQScrollView& canvas, const QPointF& imagePoint) {
    const QRectF tr = canvas.getTransformRect();
    const QRectF vis = canvas.getVisibleRect();
    const QSizeF image = canvas.squiggleView()->size();
    const double x = tr.x() + imagePoint.x() / image.width() * tr.width() - vis.x();
    const double y =
        vis.y() + vis.height() - (tr.y() + imagePoint.y() / image.height() * tr.height());
    return QPoint(int(x), int(y));
}

// Drags the left button through image points, like a user painting a stroke.
inline void dragThrough(LQScrollView& canvas, std::initializer_list<QPointF> imagePoints) {
    auto it = imagePoints.begin();
    QTest::mousePress(&canvas, Qt::LeftButton, {}, viewportPointForImagePoint(canvas, *it));
    QPoint last;
    for (++it; it != imagePoints.end(); ++it) {
        last = viewportPointForImagePoint(canvas, *it);
        QTest::mouseMove(&canvas, last);
    }
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, last);
}
