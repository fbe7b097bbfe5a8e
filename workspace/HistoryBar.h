#pragma once

#include <QString>
#include <QWidget>

class QToolButton;

namespace tessivo {

class HistoryBarDelegate;
class Canvas;

// The thin bar above the canvas: undo, redo and save. Undo and redo are asked
// of whoever performs them by notification; the window enables them as the
// history allows. It also owns the canvas's scrolling switch: every
// "ToggleScrollNotification" flips it.
class HistoryBar : public QWidget {
    Q_OBJECT
public:
    // Flips the scrolling of `canvas`, which outlives the bar.
    explicit HistoryBar(Canvas& canvas, QWidget* parent = nullptr);

    // Builds the controls; the constructor of a subclass calls it.
    void awakeFromNib();

    void setDelegate(HistoryBarDelegate* delegate) { _delegate = delegate; }
    QToolButton* undoButton() const { return _undoButton; }
    QToolButton* redoButton() const { return _redoButton; }
    QToolButton* saveButton() const { return _saveButton; }

    void undoButtonPressed();
    void redoButtonPressed();
    void saveButtonPressed();
    void toggleScrollNotificationReceived();

protected:
    struct DeferLoad {};
    HistoryBar(Canvas& canvas, QWidget* parent, DeferLoad);
    // The image a button shows while pressed; the styled bar has its own.
    virtual QString alternateImageName(const QString& name) const { return name; }

private:
    QToolButton* makeButton(const QString& name, const char* tooltipKey);
    QWidget* makeSeparator();

    Canvas& _canvas;
    HistoryBarDelegate* _delegate = nullptr;
    QToolButton* _undoButton = nullptr;
    QToolButton* _redoButton = nullptr;
    QToolButton* _saveButton = nullptr;
    QWidget* _firstSeparator = nullptr;
    QWidget* _secondSeparator = nullptr;
    QWidget* _thirdSeparator = nullptr;
    bool _awake = false;
};

} // namespace tessivo
