#pragma once

#include <QWidget>

// Base of views laid out from their top-left corner. Qt widgets already are,
// and layouts place children themselves, so nothing needs mirroring here.
class LQFlipView : public QWidget {
public:
    explicit LQFlipView(QWidget* parent = nullptr);
};
