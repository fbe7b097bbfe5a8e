#include "Canvas.h"
#include "CutoutEngine.h"
#include "CutoutRunner.h"
#include "CutoutSection.h"
#include "Document.h"
#include "EditingController.h"
#include "EditorWindow.h"
#include "HomeSandbox.h"
#include "HomeWindow.h"
#include "Settings.h"
#include "StrokeLayer.h"
#include "ToolPanel.h"
#include "Translations.h"
#include "ValueControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace tessivo {

namespace {

QVariantMap snapshot(QSettings& settings) {
    settings.sync();
    QVariantMap values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

// Clicks the middle of `widget` in its window, as the pointer would; the
// click brings the window to the front first.
void clickCentre(QWidget* widget) {
    QWidget* window = widget->window();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    const QPoint centre = widget->mapTo(window, widget->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, centre);
}

// Clicks into a field, replaces its text with `text` and presses Enter, all
// through the keyboard focus the click gave.
void typeInto(QWidget* field, const QString& text) {
    clickCentre(field);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus == field || field->isAncestorOf(focus));
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focus, text);
    QTest::keyClick(focus, Qt::Key_Return);
}

QPointer<OptionsWindow> openOptions(HomeWindow& home) {
    QTest::mouseClick(home.optionsButton(), Qt::LeftButton);
    QPointer<OptionsWindow> options = home.optionsWindow();
    if (options) {
        options->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(options));
    }
    return options;
}

// An editing window of its own, as the application makes one.
struct Editor {
    Document document;
    CutoutRunner runner;
    EditorWindow window{document, runner};
    CutoutSection& section = *window.toolPanel()->cutoutSection();

    Editor() {
        window.resize(1200, 800);
        window.show();
    }
    void open(const QSize& size) {
        QImage photo(size, QImage::Format_RGB32);
        photo.fill(Qt::darkGray);
        window.openImage(photo);
    }
};

} // namespace

// Each field typed in and confirmed with Enter closes the window and is stored
// alone; Cancel after typing stores nothing.
TEST(OptionsWindow, AValueTypedAndConfirmedIsStoredAndCancelStoresNothing) {
    const struct {
        const char* what;
        QWidget* (*field)(OptionsWindow&);
        QString typed;
        const SettingsKeys::Key* key;
        double stored;
    } cases[] = {
        {"quality", [](OptionsWindow& o) -> QWidget* { return o.qualityBox(); }, "1.5",
         &SettingsKeys::NewPhotoQuality, 1.5},
        {"edge blur", [](OptionsWindow& o) -> QWidget* { return o.edgeBlurBox(); }, "9",
         &SettingsKeys::NewPhotoEdgeBlur, 9.0},
        {"brush size", [](OptionsWindow& o) -> QWidget* { return o.brushSizeBox(); }, "5",
         &SettingsKeys::NewPhotoBrushShare, 0.05},
    };
    for (const auto& c : cases) {
        HomeSandbox sandbox;
        HomeWindow home(sandbox.samples);
        home.show();
        const QVariantMap before = snapshot(sandbox.settings());

        QPointer<OptionsWindow> cancelled = openOptions(home);
        ASSERT_TRUE(cancelled) << c.what;
        clickCentre(c.field(*cancelled));
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
        QTest::mouseClick(cancelled->cancelButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return cancelled.isNull(); }, 10000)) << c.what;
        EXPECT_EQ(snapshot(sandbox.settings()), before) << c.what;

        QPointer<OptionsWindow> options = openOptions(home);
        ASSERT_TRUE(options) << c.what;
        typeInto(c.field(*options), c.typed);
        ASSERT_TRUE(QTest::qWaitFor([&] { return options.isNull(); }, 10000)) << c.what;
        QVariantMap after = snapshot(sandbox.settings());
        EXPECT_NEAR(after.take(c.key->name).toDouble(), c.stored, 1e-9) << c.what;
        EXPECT_EQ(after, before) << c.what;
    }
}

// The next photo opened starts from what changed in Options, whatever the side
// panel was set to for the photo before.
TEST(OptionsWindow, TheNextPhotoStartsFromTheOptions) {
    HomeSandbox sandbox;
    Editor editor;
    editor.open({300, 200});
    const double startingBlur = editor.runner.engine()->edgeBlurRadius();
    ASSERT_EQ(startingBlur, CutoutEngine::kDefaultEdgeBlurRadius);
    ASSERT_TRUE(editor.section.cleansEdgeColours());

    HomeWindow home(sandbox.samples);
    home.show();
    QPointer<OptionsWindow> options = openOptions(home);
    ASSERT_TRUE(options);
    const QCheckBox* clean = options->cleanEdgeColoursCheckBox();
    // On the box itself: the widget may be wider than what it draws.
    QTest::mouseClick(options->windowHandle(), Qt::LeftButton, {},
                      clean->mapTo(options.data(), QPoint(8, clean->height() / 2)));
    ASSERT_FALSE(clean->isChecked());
    clickCentre(options->qualityBox());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    clickCentre(options->edgeBlurBox());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("11"));
    typeInto(options->brushSizeBox(), QStringLiteral("10"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return options.isNull(); }, 10000));

    // The photo being edited keeps what it had until the next one opens.
    EXPECT_EQ(editor.runner.engine()->edgeBlurRadius(), startingBlur);
    typeInto(editor.section.edgeBlurControls()->textField(), QStringLiteral("3"));
    ASSERT_EQ(editor.runner.engine()->edgeBlurRadius(), 3.0);

    editor.open({400, 250});
    CutoutEngine* engine = editor.runner.engine();
    EXPECT_EQ(engine->firstPassQuality(), 2.0);
    EXPECT_EQ(engine->edgeBlurRadius(), 11.0);
    EXPECT_FALSE(engine->cleansEdgeColours());
    EXPECT_EQ(editor.section.qualitySlider()->value(), 2 * CutoutSection::kQualitySteps);
    EXPECT_EQ(editor.section.edgeBlurControls()->value(), 11.0);
    EXPECT_FALSE(editor.section.cleansEdgeColours());
    EXPECT_EQ(editor.section.brushSizeControls()->value(), 40.0); // a tenth of 400 px
    EXPECT_EQ(editor.window.canvas()->strokeLayer()->thickness(), 40.0);

    // Unchanged options leave the side panel's choice for the photo after.
    typeInto(editor.section.edgeBlurControls()->textField(), QStringLiteral("5"));
    editor.open({300, 200});
    EXPECT_EQ(engine->edgeBlurRadius(), 5.0);
    EXPECT_EQ(editor.section.edgeBlurControls()->value(), 5.0);
    EXPECT_EQ(engine->firstPassQuality(), 2.0);
    EXPECT_EQ(editor.section.brushSizeControls()->value(), 30.0);
}

// Tessivo sends nothing, so a choice would change nothing: the boxes show
// unticked and disabled, with the reason, and nothing reaches the settings.
TEST(OptionsWindow, TheChoicesShowDisabledWithTheReasonAndEitherButtonCloses) {
    const struct {
        const char* what;
        QPushButton* (OptionsWindow::*button)() const;
    } cases[] = {
        {"OK", &OptionsWindow::okButton},
        {"Cancel", &OptionsWindow::cancelButton},
    };
    for (const auto& c : cases) {
        HomeSandbox sandbox;
        HomeWindow home(sandbox.samples);
        home.show();
        const QVariantMap before = snapshot(sandbox.settings());

        QTest::mouseClick(home.optionsButton(), Qt::LeftButton);
        QPointer<OptionsWindow> options = home.optionsWindow();
        ASSERT_TRUE(options && options->isVisible()) << c.what;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
        const QLabel* reason = options->findChild<QLabel*>(QStringLiteral("optionsNothingSent"));
        ASSERT_NE(reason, nullptr) << c.what;
        EXPECT_TRUE(reason->isVisible()) << c.what;
        EXPECT_EQ(reason->text(), qtTrId("DataChoices_NothingSent")) << c.what;
        for (QCheckBox* box : {options->telemetryCheckBox(), options->problemReportsCheckBox()}) {
            // On the box itself: the widget may be wider than what it draws.
            const QPoint onBox = box->mapTo(options.data(), QPoint(8, box->height() / 2));
            QTest::mouseClick(options->windowHandle(), Qt::LeftButton, {}, onBox);
            EXPECT_FALSE(box->isEnabled()) << c.what;
            EXPECT_FALSE(box->isChecked()) << c.what;
        }
        QTest::mouseClick((options->*c.button)(), Qt::LeftButton);

        EXPECT_EQ(home.optionsWindow(), nullptr) << c.what;
        EXPECT_TRUE(QTest::qWaitFor([&] { return options.isNull(); }, 10000)) << c.what;
        EXPECT_EQ(snapshot(sandbox.settings()), before) << c.what;
    }
}

// The language is picked from the list by keyboard, as a user does, and stored
// for the next start; choosing the system's language again stores it empty.
TEST(OptionsWindow, TheLanguageChosenIsStoredForTheNextStart) {
    HomeSandbox sandbox;
    HomeWindow home(sandbox.samples);
    home.show();
    for (const QString& code : {QStringLiteral("de"), QString()}) {
        QPointer<OptionsWindow> options = openOptions(home);
        ASSERT_TRUE(options);
        QComboBox* box = options->languageBox();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < box->findData(code); ++i)
            QTest::keyClick(box, Qt::Key_Down);
        QTest::mouseClick(options->okButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return options.isNull(); }, 10000));
        EXPECT_EQ(Settings::value(SettingsKeys::Language).toString(), code);
    }
}

} // namespace tessivo
