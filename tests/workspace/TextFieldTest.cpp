/*
 * Runs a table of Ctrl shortcuts against a fresh text field and checks both whether the field
 * reports the key as handled and what text it then holds.
 */
#include "TextField.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace tessivo {

// The field takes an editing shortcut only when it has something to do with it.
TEST(TextField, EditingShortcutsAreHandledOnlyWhenTheyApply) {
    // In the paste case the cursor is at the end after setText, so "pier" is added to "beach".
    const struct {
        const char* name;
        Qt::Key key;
        bool selectAll;
        bool edited;
        bool handled;
        QString textAfter;
    } cases[] = {
        {"copy without a selection", Qt::Key_C, false, false, false, "beach"},
        {"cut without a selection", Qt::Key_X, false, false, false, "beach"},
        {"undo with nothing to undo", Qt::Key_Z, false, false, false, "beach"},
        {"cut a selection", Qt::Key_X, true, false, true, ""},
        {"undo an edit", Qt::Key_Z, false, true, true, "beach"},
        {"paste", Qt::Key_V, false, false, true, "beachpier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::clipboard()->setText(QStringLiteral("pier"));
        // A new field for each case, so no selection or undo step carries over.
        TextField field;
        field.setText(QStringLiteral("beach"));
        // Setting the text leaves nothing to undo, but this insertion does: "beach!" goes back to
        // "beach".
        if (c.edited)
            field.insert(QStringLiteral("!"));
        if (c.selectAll)
            field.selectAll();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::ControlModifier);
        EXPECT_EQ(field.handleEditingShortcut(&press), c.handled);
        EXPECT_EQ(field.text(), c.textAfter);
    }
}

} // namespace tessivo
