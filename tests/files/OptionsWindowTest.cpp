#include "HomeSandbox.h"
#include "YBHomeWindowController.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QVariantMap snapshot(QSettings& settings) {
    settings.sync();
    QVariantMap values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

} // namespace

TEST(OptionsWindow, TickedBoxesLeaveNoTraceAndEitherButtonCloses) {
    const struct {
        const char* what;
        QPushButton* (LQOptionsWindowController::*button)() const;
    } cases[] = {
        {"OK", &LQOptionsWindowController::okButton},
        {"Cancel", &LQOptionsWindowController::cancelButton},
    };
    for (const auto& c : cases) {
        HomeSandbox sandbox;
        YBHomeWindowController home(sandbox.samples);
        home.show();
        const QVariantMap before = snapshot(sandbox.settings());

        QTest::mouseClick(home.optionsButton(), Qt::LeftButton);
        QPointer<LQOptionsWindowController> options = home.optionsWindow();
        ASSERT_TRUE(options && options->isVisible()) << c.what;
        for (QCheckBox* box : {options->telemetryCheckBox(), options->problemReportsCheckBox()}) {
            // On the box itself: the widget may be wider than what it draws.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            ASSERT_TRUE(box->isChecked()) << c.what;
        }
        QTest::mouseClick((options->*c.button)(), Qt::LeftButton);

        EXPECT_EQ(home.optionsWindow(), nullptr) << c.what;
        EXPECT_TRUE(QTest::qWaitFor([&] { return options.isNull(); }, 10000)) << c.what;
        EXPECT_EQ(snapshot(sandbox.settings()), before) << c.what;
    }
}
