#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;

namespace tessivo {

// What to do first, floating at the top of the canvas: what green and red
// do, how to zoom and pan. It shows on a photo until the first stroke or
// until the user dismisses it; after either it never shows again.
class CanvasHint : public QFrame {
    Q_OBJECT
public:
    static inline const QString kObjectName = QStringLiteral("canvasHint");

    // Floats over `canvas`, following its size.
    explicit CanvasHint(QWidget* canvas);

    // A photo opened: shown unless the user has learnt it.
    void photoDidOpen();
    // The user painted or pressed the button: hidden for good.
    void dismiss();

    QPushButton* dismissButton() const { return _dismissButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QLabel* _text = nullptr;
    QPushButton* _dismissButton = nullptr;
};

} // namespace tessivo
