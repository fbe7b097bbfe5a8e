#pragma once

#include "Shortcuts.h"

#include <QString>
#include <QWidget>

class QToolButton;

namespace tessivo {

// The thin bar above the canvas: undo, redo and save, each a request to the
// window, which enables undo and redo as the history allows; then the before
// and after toggle, which the window drives.
class HistoryBar : public QWidget {
    Q_OBJECT
public:
    explicit HistoryBar(QWidget* parent = nullptr);

    QToolButton* undoButton() const { return _undoButton; }
    QToolButton* redoButton() const { return _redoButton; }
    QToolButton* saveButton() const { return _saveButton; }
    QToolButton* beforeAfterButton() const { return _beforeAfterButton; }

signals:
    void undoRequested();
    void redoRequested();
    void saveRequested();

private:
    QToolButton* makeButton(const QString& name, const char* tooltipKey, Shortcut shortcut);
    QWidget* makeSeparator();

    QToolButton* _undoButton = nullptr;
    QToolButton* _redoButton = nullptr;
    QToolButton* _saveButton = nullptr;
    QToolButton* _beforeAfterButton = nullptr;
    QWidget* _firstSeparator = nullptr;
    QWidget* _secondSeparator = nullptr;
    QWidget* _thirdSeparator = nullptr;
};

} // namespace tessivo
