#pragma once

#include <QPoint>
#include <QPointF>
#include <QTest>
#include <QWidget>

namespace tessivo {

// A left-button drag from `from` to `to` by way of their midpoint, as a hand
// moves; `toWidget` maps the caller's points to the widget's.
template <typename ToWidget>
void dragOnCanvas(QWidget& widget, const QPointF& from, const QPointF& to, ToWidget toWidget) {
    QTest::mousePress(&widget, Qt::LeftButton, {}, toWidget(from));
    QTest::mouseMove(&widget, toWidget((from + to) / 2.0));
    QTest::mouseMove(&widget, toWidget(to));
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, toWidget(to));
}

} // namespace tessivo
