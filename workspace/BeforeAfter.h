#pragma once

#include <QObject>

class QAction;
class QToolButton;
class QWidget;

namespace tessivo {

class Canvas;

// Before and after: while B is held on the window, or while the top bar's
// toggle is on, the canvas shows the photo as it was instead of the cut-out.
// Only the view changes: nothing enters the history and nothing is marked
// unsaved. Held-key repeats change nothing, and the window losing the focus
// counts as letting go of the key.
class BeforeAfter : public QObject {
    Q_OBJECT
public:
    // `window` gets the key; `toggle` is the top bar's button.
    BeforeAfter(QWidget& window, Canvas& canvas, QToolButton& toggle);

    bool isOriginalShown() const;
    // Unavailable (in montage mode) it shows the cut-out and takes no key.
    void setAvailable(bool available);
    // A new photo starts with its cut-out showing.
    void reset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyPressed();
    void keyReleased();
    void update();

    QWidget& _window;
    Canvas& _canvas;
    QToolButton& _toggle;
    QAction* _hold = nullptr;
    bool _held = false;
};

} // namespace tessivo
