/*
 * Shows a dismissible note over a canvas until a stored setting says it has been dismissed.
 * photoDidOpen() reads that setting and dismiss() writes it, so the choice outlasts this object.
 * An event filter on the canvas keeps the note in position while it is visible.
 */
#include "CanvasHint.h"

#include "Settings.h"
#include "Translations.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace tessivo {

namespace {
constexpr int kMaximumWidth = 560;
constexpr int kMargin = 12;
} // namespace

CanvasHint::CanvasHint(QWidget* canvas) : QFrame(canvas) {
    setObjectName(kObjectName);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#canvasHint { background: rgba(30, 30, 30, 225);"
                                 "  border: 1px solid #5a5a5a; border-radius: 6px; }"
                                 "#canvasHint QLabel { color: #e8e8e8; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 10, 10);
    row->setSpacing(12);
    _text = new QLabel(qtTrId("CanvasHint_Text"), this);
    _text->setWordWrap(true);
    _dismissButton = new QPushButton(qtTrId("CanvasHint_Dismiss"), this);
    _dismissButton->setToolTip(qtTrId("CanvasHint_Dismiss_Tooltip"));
    connect(_dismissButton, &QPushButton::clicked, this, &CanvasHint::dismiss);
    row->addWidget(_text, 1);
    row->addWidget(_dismissButton, 0, Qt::AlignVCenter);
    canvas->installEventFilter(this);
    // Without an explicit hide, a child widget appears together with its parent, before any photo
    // is open.
    hide();
}

void CanvasHint::photoDidOpen() {
    if (Settings::value(SettingsKeys::CanvasHintDismissed).toBool())
        return;
    // Resizes are not followed while the note is hidden, so its position may be out of date and is
    // worked out again before showing.
    place();
    show();
    raise();
}

void CanvasHint::dismiss() {
    hide();
    // Writes the setting once; later calls find it set and just hide the note.
    if (!Settings::value(SettingsKeys::CanvasHintDismissed).toBool())
        Settings::setValue(SettingsKeys::CanvasHintDismissed, true);
}

bool CanvasHint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QFrame::eventFilter(watched, event);
}

void CanvasHint::place() {
    const QWidget* canvas = parentWidget();
    // A canvas 1000 wide gives the full 560, starting at x = 220; one 400 wide gives 376, keeping
    // 12 pixels free on each side.
    const int width = std::min(kMaximumWidth, canvas->width() - 2 * kMargin);
    // The text wraps, so the height depends on the width. The size hint stands in when the layout
    // reports no such height.
    resize(width, heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height());
    move((canvas->width() - width) / 2, kMargin);
}

} // namespace tessivo
