#include "HomeSandbox.h"
#include "HomeWindow.h"
#include "Translations.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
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

} // namespace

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

} // namespace tessivo
