/*
 * Checks which button a key press on a real alert amounts to. DialogDriver finds the message box
 * and sends the key to its focused widget while runWarning() waits, and the returned value gives
 * the button's place in the list that was passed in.
 */
#include "Alert.h"
#include "DialogDriver.h"
#include <QtGlobal>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tessivo {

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
    const QStringList question{QT_TRID_NOOP("SaveAnyChanges_Save"),
                               QT_TRID_NOOP("SaveAnyChanges_Discard"), QT_TRID_NOOP("Cancel")};
    // With three buttons Cancel is the third and with two the second, so Escape follows the Cancel
    // button and not a fixed place.
    const struct {
        const char* name;
        QStringList buttons;
        Qt::Key key;
        int answer;
    } cases[] = {
        {"Escape on the save question", question, Qt::Key_Escape, Alert::ThirdButton},
        {"Enter on the save question", question, Qt::Key_Return, Alert::FirstButton},
        {"Escape on OK / Cancel",
         {QT_TRID_NOOP("OK"), QT_TRID_NOOP("Cancel")},
         Qt::Key_Escape,
         Alert::SecondButton},
        {"Escape on a notice", {QT_TRID_NOOP("OK")}, Qt::Key_Escape, Alert::FirstButton},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the alert is run, because runWarning() returns only once the box has been
        // answered.
        const DialogDriver driver(isAlert, press(c.key));
        EXPECT_EQ(Alert::runWarning(QT_TRID_NOOP("Warning"), QT_TRID_NOOP("SaveAnyChanges_Message"),
                                    c.buttons),
                  c.answer);
        EXPECT_TRUE(driver.actClosedTheDialog());
    }
}

} // namespace tessivo
