/*
 * Holds the table that ties each command to its text id and keys, and answers lookups in it. The
 * text helpers and the key test all go through keys(), so an edit to the table reaches them
 * together. The order of a command's keys matters: a tooltip shows the first one.
 */
#include "Shortcuts.h"

#include <QKeyEvent>

#include <algorithm>

namespace tessivo {

const QList<Shortcuts::Entry>& Shortcuts::all() {
    using S = Shortcut;
    using K = QKeySequence;
    // Built at the first call and kept until exit, so the returned reference stays valid. Zooming
    // in also lists the equals key because many layouts put plus on it behind Shift.
    static const QList<Entry> table = {
        {S::Open, "Menu_Open", {K(Qt::CTRL | Qt::Key_O)}},
        {S::Save, "Menu_Save", {K(Qt::CTRL | Qt::Key_S)}},
        {S::Export, "Menu_Export", {K(Qt::CTRL | Qt::SHIFT | Qt::Key_E)}},
        {S::Close, "Menu_Close", {K(Qt::CTRL | Qt::Key_W)}},
        {S::Home, "Menu_Home", {K(Qt::CTRL | Qt::SHIFT | Qt::Key_H)}},
        {S::Quit, "Menu_Quit", {K(Qt::CTRL | Qt::Key_Q)}},
        {S::Undo, "Menu_Undo", {K(Qt::CTRL | Qt::Key_Z)}},
        {S::Redo, "Menu_Redo", {K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), K(Qt::CTRL | Qt::Key_Y)}},
        {S::ZoomToFit, "Fit_Screen_Tooltip", {K(Qt::CTRL | Qt::Key_0)}},
        {S::ZoomToActualSize, "Actual_Size_Tooltip", {K(Qt::CTRL | Qt::Key_1)}},
        {S::ZoomIn, "Zoom_In_Tooltip", {K(Qt::CTRL | Qt::Key_Plus), K(Qt::CTRL | Qt::Key_Equal)}},
        {S::ZoomOut, "Zoom_Out_Tooltip", {K(Qt::CTRL | Qt::Key_Minus)}},
        {S::Navigator, "PanAndZoom", {K(Qt::Key_N)}},
        {S::ToolPanel, "Panels_Tooltip", {K(Qt::Key_F7)}},
        {S::Filmstrip, "Filmstrip_Tooltip", {K(Qt::Key_F6)}},
        {S::FullScreen, "EnterFullScreen", {K(Qt::Key_F11)}},
        {S::PreviousPhoto, "Command_PreviousImageText", {K(Qt::Key_PageUp)}},
        {S::NextPhoto, "Command_NextImageText", {K(Qt::Key_PageDown)}},
        {S::Crop, "Shortcut_Crop", {K(Qt::Key_Return), K(Qt::Key_Enter)}},
        {S::LeaveCrop, "Shortcut_LeaveCrop", {K(Qt::Key_Escape)}},
        {S::PanWithSpace, "Shortcut_PanWithSpace", {K(Qt::Key_Space)}},
        {S::PanWithArrows,
         "Shortcut_PanWithArrows",
         {K(Qt::Key_Left), K(Qt::Key_Right), K(Qt::Key_Up), K(Qt::Key_Down)}},
        {S::ShowOriginal, "Shortcut_ShowOriginal", {K(Qt::Key_B)}},
    };
    return table;
}

QList<QKeySequence> Shortcuts::keys(Shortcut shortcut) {
    const QList<Entry>& table = all();
    const auto entry = std::find_if(table.begin(), table.end(),
                                    [&](const Entry& e) { return e.shortcut == shortcut; });
    // A command without a row gives an empty list: withKey() then returns the bare tooltip and
    // matches() is false.
    return entry == table.end() ? QList<QKeySequence>() : entry->keys;
}

QString Shortcuts::keysText(Shortcut shortcut) {
    QStringList texts;
    for (const QKeySequence& key : keys(shortcut))
        texts.append(key.toString(QKeySequence::NativeText));
    return texts.join(QStringLiteral(", "));
}

QString Shortcuts::withKey(const QString& tooltip, Shortcut shortcut) {
    const QList<QKeySequence> found = keys(shortcut);
    if (found.isEmpty())
        return tooltip;
    // Both texts go in with one arg() call, so a "%2" inside the tooltip is not taken for a
    // placeholder.
    return QStringLiteral("%1 (%2)").arg(tooltip, found.first().toString(QKeySequence::NativeText));
}

bool Shortcuts::matches(Shortcut shortcut, const QKeyEvent& event) {
    // key() leaves out the modifiers, so this suits rows with plain keys: B matches ShowOriginal,
    // while Undo, listed with Ctrl, does not match a press of Z.
    return keys(shortcut).contains(QKeySequence(event.key()));
}

} // namespace tessivo
