/*
 * Clicks the hub's link buttons and checks which address the browser is asked for and whether an
 * alert follows. The fixture puts its own browser and alert answers in place of the real ones;
 * both record what they are given, and browserStarts decides whether the browser seems to start.
 */
#include "ProductLinks.h"
#include "Alert.h"
#include "HomeSandbox.h"
#include "HomeWindow.h"
#include "Translations.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tessivo {

namespace {

// Only a visible button with exactly this text counts, so the click has something on screen to
// land on; null means there is none.
QPushButton* buttonTitled(const QWidget& window, const QString& title) {
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == title && button->isVisible())
            return button;
    return nullptr;
}

// The desktop's browser as the test sets it, and the alerts it led to.
class ProductLinksTest : public ::testing::Test {
protected:
    ProductLinksTest() {
        Alert::setAnswerProvider([this](const Alert::Request& request) {
            alerts.append(request);
            return int(Alert::FirstButton);
        });
        ProductLinks::setBrowserForTesting([this](const QUrl& url) {
            asked.append(url);
            return browserStarts;
        });
    }
    // Both hooks capture this fixture but are set through static calls and would outlive it, so
    // they are emptied before its members go.
    ~ProductLinksTest() override {
        Alert::setAnswerProvider({});
        ProductLinks::setBrowserForTesting({});
    }

    HomeSandbox sandbox;
    bool browserStarts = false;
    QList<QUrl> asked;
    QList<Alert::Request> alerts;
};

} // namespace

// Without a browser the user learns the address instead of nothing happening.
TEST_F(ProductLinksTest, AHubLinkWithoutABrowserShowsTheAddress) {
    HomeWindow home(sandbox.samples);
    home.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&home));
    const struct {
        const char* name;
        const char* titleKey;
        ProductLinks::Link link;
    } cases[] = {
        {"home page", "Command_HomepageText", ProductLinks::Homepage},
        {"support", "Command_TechnicalSupportText", ProductLinks::TechnicalSupport},
        {"feedback", "Command_UserFeedbackText", ProductLinks::Feedback},
        {"updates", "Command_CheckForUpdatesText", ProductLinks::Updates},
    };
    for (const bool starts : {false, true}) {
        browserStarts = starts;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            asked.clear();
            alerts.clear();
            QPushButton* button = buttonTitled(home, qtTrId(c.titleKey));
            ASSERT_NE(button, nullptr);
            // Sent to the native window at the button's centre, so Qt picks the widget under that
            // point as it does for a real click.
            QTest::mouseClick(home.windowHandle(), Qt::LeftButton, {},
                              button->mapTo(&home, button->rect().center()));
            const QUrl address = ProductLinks::url(c.link);
            // Comparing whole lists also catches a click that asks for the address twice.
            EXPECT_EQ(asked, QList<QUrl>{address});
            if (starts) {
                EXPECT_TRUE(alerts.isEmpty());
                continue;
            }
            ASSERT_EQ(alerts.size(), 1);
            EXPECT_EQ(alerts[0].informativeKey, QStringLiteral("CannotOpenWebPage"));
            EXPECT_EQ(alerts[0].arguments, QStringList{address.toString()});
        }
    }
}

} // namespace tessivo
