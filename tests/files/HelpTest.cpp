#include "AppControllerFixture.h"

#include "CanvasHint.h"
#include "EditorWindow.h"
#include "HistoryBar.h"
#include "KeyboardShortcutsWindow.h"
#include "MainMenu.h"
#include "Settings.h"
#include "Shortcuts.h"
#include "Translations.h"
#include "WindowTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace tessivo {

namespace {

class HelpTest : public AppControllerTest {
protected:
    HelpTest() {
        installTranslations();
        openFromOutside(writePhoto(QStringLiteral("photo.png"), {400, 300}));
    }
    EditorWindow& window() const { return *menu->editorWindow(); }

    // Every key any action of the windows answers.
    QList<QKeySequence> registeredKeys() const {
        QList<QAction*> actions = window().findChildren<QAction*>();
        actions += menu->mainMenu().findChildren<QAction*>();
        QList<QKeySequence> keys;
        for (const QAction* action : actions)
            keys += action->shortcuts();
        return keys;
    }
};

bool listed(const QKeySequence& key) {
    for (const Shortcuts::Entry& entry : Shortcuts::all()) {
        if (entry.keys.contains(key))
            return true;
    }
    return false;
}

} // namespace

// The list is the table the actions take their keys from: a key answered
// anywhere that the list does not show is a shortcut nobody can find.
TEST_F(HelpTest, TheShortcutListShowsEveryKeyTheWindowsAnswer) {
    const QList<QKeySequence> keys = registeredKeys();
    ASSERT_FALSE(keys.isEmpty());
    for (const QKeySequence& key : keys)
        EXPECT_TRUE(listed(key)) << qPrintable(key.toString());

    menu->mainMenu().keyboardShortcutsAction()->trigger();
    auto* list = qobject_cast<KeyboardShortcutsWindow*>(QApplication::activeWindow());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        list = window().window()->findChild<KeyboardShortcutsWindow*>();
        return list && list->isVisible();
    }));
    const QList<Shortcuts::Entry>& entries = Shortcuts::all();
    ASSERT_EQ(list->table()->rowCount(), entries.size());
    for (int row = 0; row < entries.size(); ++row) {
        SCOPED_TRACE(entries[row].textId);
        EXPECT_FALSE(list->table()->item(row, 0)->text().contains(QLatin1Char('&')));
        EXPECT_EQ(list->table()->item(row, 1)->text(), Shortcuts::keysText(entries[row].shortcut));
    }
    // Asked again, the same list comes to the front instead of a second one.
    menu->mainMenu().keyboardShortcutsAction()->trigger();
    EXPECT_EQ(window().window()->findChildren<KeyboardShortcutsWindow*>().size(), 1);
}

// A button without a tooltip leaves a newcomer guessing; one whose command
// has a key names it.
TEST_F(HelpTest, EveryButtonOfTheEditingWindowSaysWhatItDoes) {
    for (const QAbstractButton* button : window().findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window()))
            continue;
        SCOPED_TRACE(qPrintable(
            QString::fromLatin1(button->metaObject()->className()) + QLatin1Char(' ') +
            button->parentWidget()->objectName() + QLatin1Char(' ') +
            button->parentWidget()->metaObject()->className() + QLatin1Char(' ') + button->text()));
        EXPECT_FALSE(button->toolTip().isEmpty());
    }
    const struct {
        const QAbstractButton* button;
        Shortcut shortcut;
    } keyed[] = {{window().historyBar()->undoButton(), Shortcut::Undo},
                 {window().historyBar()->redoButton(), Shortcut::Redo},
                 {window().historyBar()->saveButton(), Shortcut::Save}};
    for (const auto& c : keyed) {
        EXPECT_TRUE(c.button->toolTip().endsWith(
            QLatin1Char('(') +
            Shortcuts::keys(c.shortcut).first().toString(QKeySequence::NativeText) +
            QLatin1Char(')')))
            << qPrintable(c.button->toolTip());
    }
}

// The hint shows on the first photo until the user paints or dismisses it,
// and never again after either.
TEST_F(HelpTest, TheFirstUseHintShowsUntilAStrokeOrItsButtonAndNeverAgain) {
    for (const bool byStroke : {false, true}) {
        SCOPED_TRACE(byStroke ? "a stroke" : "the button");
        Settings::setValue(SettingsKeys::CanvasHintDismissed, false);
        openFromOutside(writePhoto(QStringLiteral("first.png"), {400, 300}));
        CanvasHint* hint = window().canvasHint();
        ASSERT_TRUE(hint->isVisible());
        if (byStroke) {
            paintKeepStroke(window());
        } else {
            QPushButton* button = hint->dismissButton();
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        }
        EXPECT_FALSE(hint->isVisible());
        EXPECT_TRUE(Settings::value(SettingsKeys::CanvasHintDismissed).toBool());

        alertAnswer = Alert::SecondButton; // don't save the stroke
        openFromOutside(writePhoto(QStringLiteral("second.png"), {300, 400}));
        EXPECT_FALSE(window().canvasHint()->isVisible());
    }
}

} // namespace tessivo
