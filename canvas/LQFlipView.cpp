/*
 * Hands its parent to QWidget and adds no behaviour of its own.
 */
#include "LQFlipView.h"

LQFlipView::LQFlipView(QWidget* parent) : QWidget(parent) {
}
