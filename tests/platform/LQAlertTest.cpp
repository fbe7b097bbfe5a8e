#include "LQAlert.h"
#include "LocalizedKey.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr int kPollMs = 20;
// Only for a box that ignores the key: the test then fails instead of hanging.
constexpr int kGiveUpMs = 10000;

QMessageBox* shownAlert() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
            return box;
    return nullptr;
}

// Presses `key` on the focused widget of the alert once it shows, as a user
// would. Answers whether the key alone closed the box.
class AlertKeyPress {
public:
    explicit AlertKeyPress(Qt::Key key) : _key(key) {
        QObject::connect(&_poll, &QTimer::timeout, [this] { step(); });
        _poll.start(kPollMs);
    }
    bool keyClosedTheBox() const { return _pressed && !_forced; }

private:
    void step() {
        _elapsed += kPollMs;
        QMessageBox* box = shownAlert();
        if (!box) {
            if (_pressed)
                _poll.stop();
            return;
        }
        if (!_pressed) {
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, _key);
            _pressed = true;
        } else if (_elapsed >= kGiveUpMs) {
            _forced = true;
            box->done(-1);
        }
    }

    Qt::Key _key;
    QTimer _poll;
    int _elapsed = 0;
    bool _pressed = false;
    bool _forced = false;
};

} // namespace

TEST(Alert, EscapeCancelsAndEnterTakesTheButtonThatKeepsTheWork) {
    const QStringList question{LQKey("SaveAnyChanges_Save"), LQKey("SaveAnyChanges_Discard"),
                               LQKey("Cancel")};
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
        const AlertKeyPress press(c.key);
        EXPECT_EQ(LQAlert::runWarning(LQKey("Warning"), LQKey("SaveAnyChanges_Message"), c.buttons),
                  c.answer);
        EXPECT_TRUE(press.keyClosedTheBox());
    }
}
