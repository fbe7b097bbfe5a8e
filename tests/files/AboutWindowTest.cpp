#include "AboutWindow.h"
#include "Translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tessivo {

namespace {

QString sourceLicence() {
    QFile file(QStringLiteral(TESSIVO_SOURCE_DIR "/LICENSE"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString shownText(const QWidget& window) {
    QStringList texts;
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisible())
            texts << label->text();
    return texts.join(QLatin1Char('\n'));
}

} // namespace

// The window tells the version, the MIT licence and where the bundled photos
// come from, and claims no rights the licence gives away.
TEST(AboutWindow, ShowsTheVersionTheLicenceAndTheCredits) {
    installTranslations();
    QCoreApplication::setApplicationVersion(QStringLiteral("7.8.9"));
    AboutWindow& about = AboutWindow::defaultController();
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));

    const QString text = shownText(about);
    EXPECT_TRUE(text.contains(QStringLiteral("7.8.9"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("MIT"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("rights reserved"), Qt::CaseInsensitive));
    for (const char* credit : {"CC0", "Stefan van der Walt", "NASA", "public domain", "backdrops"})
        EXPECT_TRUE(text.contains(QLatin1String(credit))) << credit;
    about.hide();
}

// The Licence button opens the licence's full text and closes it again.
TEST(AboutWindow, TheLicenceButtonShowsTheFullLicence) {
    installTranslations();
    AboutWindow& about = AboutWindow::defaultController();
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    ASSERT_FALSE(about.licenceText()->isVisible());

    QPushButton* button = about.licenceButton();
    const QPoint centre = button->mapTo(&about, button->rect().center());
    QTest::mouseClick(about.windowHandle(), Qt::LeftButton, {}, centre);
    ASSERT_TRUE(about.licenceText()->isVisible());
    const QString licence = sourceLicence();
    ASSERT_TRUE(licence.startsWith(QStringLiteral("MIT License")));
    EXPECT_EQ(about.licenceText()->toPlainText().trimmed(), licence.trimmed());
    // The whole text lies inside the window, not cut off below it.
    EXPECT_TRUE(about.rect().contains(about.licenceText()->geometry()));

    const QPoint again = button->mapTo(&about, button->rect().center());
    QTest::mouseClick(about.windowHandle(), Qt::LeftButton, {}, again);
    EXPECT_FALSE(about.licenceText()->isVisible());
    about.hide();
}

} // namespace tessivo
