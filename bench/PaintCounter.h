#pragma once

#include <QEvent>
#include <QObject>

namespace tessivo {

// Counts a widget's paints, so that a figure is never taken from work that
// did not happen. Install it as an event filter.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace tessivo
