/*
 * Runs real LQAlert message boxes and answers them by keyboard: DialogDriver picks out the box,
 * the key goes to its focused widget, and the button that runWarning() returns is compared with
 * the expected one.
 */
#include "LQAlert.h"
#include "DialogDriver.h"
#include "LocalizedKey.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Presses `key` on the focused widget of the alert once it shows, as a user would.
DialogDriver::Act press(Qt::Key key) {
    return [key](QDialog* box) { QTest::keyClick(focusedIn(box), key); };
}

bool isAlert(QDialog* dialog) {
    return qobject_cast<QMessageBox*>(dialog) != nullptr;
}

} // namespace

TEST(Alert, EscapeCancelsAndEnterTakesTheButtonThatKeepsTheWork) {
    const QStringList question{LQKey("SaveAnyChanges_Save"), LQKey("SaveAnyChanges_Discard"),
                               LQKey("Cancel")};
    // Enter must give the first button, Save, and Escape the Cancel button wherever it stands; a
    // notice with OK alone gives OK for Escape.
    const struct {
        const char* name;
        QStringList buttons;
        Qt::Key key;
        int answer;
    } cases[] = {
        {"Escape on the save question", question, Qt::Key_Escape, LQAlert::ThirdButton},
        {"Enter on the save question", question, Qt::Key_Return, LQAlert::FirstButton},
        {"Escape on OK / Cancel",
         {LQKey("OK"), LQKey("Cancel")},
         Qt::Key_Escape,
         LQAlert::SecondButton},
        {"Escape on a notice", {LQKey("OK")}, Qt::Key_Escape, LQAlert::FirstButton},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to exist before runWarning(), which does not return while the box is open.
        const DialogDriver driver(isAlert, press(c.key));
        EXPECT_EQ(LQAlert::runWarning(LQKey("Warning"), LQKey("SaveAnyChanges_Message"), c.buttons),
                  c.answer);
        EXPECT_TRUE(driver.actClosedTheDialog());
    }
}
