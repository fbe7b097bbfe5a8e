#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

class QKeyEvent;

namespace tessivo {

// A command reached from the keyboard.
enum class Shortcut {
    Open,
    Save,
    Export,
    Close,
    Home,
    Quit,
    Undo,
    Redo,
    ZoomToFit,
    ZoomToActualSize,
    ZoomIn,
    ZoomOut,
    Navigator,
    ToolPanel,
    Filmstrip,
    FullScreen,
    PreviousPhoto,
    NextPhoto,
    Crop,
    LeaveCrop,
    PanWithSpace,
    PanWithArrows,
    ShowOriginal,
};

// Every keyboard shortcut of Tessivo in one table: the actions and key
// handlers take their keys from it and Help > Keyboard Shortcuts lists it,
// so the list cannot drift from what the keys do.
class Shortcuts {
public:
    struct Entry {
        Shortcut shortcut;
        // What the key does, as the list shows it (menu mnemonics dropped).
        const char* textId;
        QList<QKeySequence> keys;
    };

    // In the order the list shows them.
    static const QList<Entry>& all();
    static QList<QKeySequence> keys(Shortcut shortcut);
    // The keys as the user's desktop writes them: "Ctrl+Shift+Z, Ctrl+Y".
    static QString keysText(Shortcut shortcut);
    // A tooltip naming the command's first key: "Undo (Ctrl+Z)".
    static QString withKey(const QString& tooltip, Shortcut shortcut);
    // Whether the key pressed, without modifiers, is one of the shortcut's.
    static bool matches(Shortcut shortcut, const QKeyEvent& event);
};

} // namespace tessivo
