/*
 * Checks the stored list of recent photos: its order and length, what a record says about a photo,
 * how dates are written, and how unreadable values and the sample photos are treated. Photos are
 * opened through HomeSandbox, which stands in for the application with its own settings, and the
 * result is read back from those settings. Tests that also create a HomeWindow check when the
 * samples are shown in place of recent photos.
 */
#include "RecentPhotos.h"
#include "HomeSandbox.h"
#include "HomeWindow.h"
#include "ImageFileIO.h"
#include "SettingsKeys.h"

#include <QDateTime>
#include <QRegularExpression>

#include <QLocale>

#include <gtest/gtest.h>

#include <vector>

namespace tessivo {

namespace {

// photo0.jpg stands at index 0 and so on, so the numbers in a case below serve as photo names.
QStringList photoPaths(HomeSandbox& sandbox, int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(sandbox.writePhoto(QStringLiteral("photo%1.jpg").arg(i)));
    return paths;
}

} // namespace

TEST(RecentImages, NewestFirstAtMostEightAndReopeningMovesToTheFront) {
    struct Case {
        const char* what;
        std::vector<int> opens;
        std::vector<int> expected;
    };
    // In the last case the ninth open leaves 8 down to 1, with 0 dropped. Opening 3 again takes it
    // out of its place and puts it in front, giving 3, 8, 7, 6, 5, 4, 2, 1: still eight entries,
    // and nothing more is lost.
    const Case cases[] = {
        {"eight opens", {0, 1, 2, 3, 4, 5, 6, 7}, {7, 6, 5, 4, 3, 2, 1, 0}},
        {"a ninth drops the oldest", {0, 1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}},
        {"reopening moves to the front", {0, 1, 2, 0}, {0, 2, 1}},
        {"reopening in a full list", {0, 1, 2, 3, 4, 5, 6, 7, 8, 3}, {3, 8, 7, 6, 5, 4, 2, 1}},
    };
    for (const Case& c : cases) {
        // Each case gets a new sandbox, so its list starts empty.
        HomeSandbox sandbox;
        const QStringList photos = photoPaths(sandbox, 9);
        for (int index : c.opens)
            sandbox.open(photos[index]);
        QStringList expected;
        for (int index : c.expected)
            expected.append(photos[index]);
        EXPECT_EQ(sandbox.storedPaths(), expected) << c.what;
        // The list held in memory has to match the one read back from the settings.
        EXPECT_EQ(sandbox.recentPhotos, RecentPhotos::storedList()) << c.what;
    }
}

TEST(RecentImages, RecordDescribesTheUprightPhoto) {
    HomeSandbox sandbox;
    // Stored 60 x 40 with the tag that turns it a quarter: shown 40 x 60.
    const QString path = sandbox.writePhoto(QStringLiteral("turned.jpg"), {60, 40}, 6);
    // Makes sure the loader itself turns the photo; otherwise the size in the record would prove
    // nothing about the tag.
    ASSERT_EQ(loadPhoto(path).image.size(), QSize(40, 60));
    sandbox.open(path);

    const QList<RecentPhoto> items = RecentPhotos::storedList();
    ASSERT_EQ(items.size(), 1);
    const RecentPhoto& item = items.constFirst();
    EXPECT_EQ(item.name, QStringLiteral("turned.jpg"));
    EXPECT_EQ(item.path, path);
    EXPECT_EQ(item.format, QString());
    EXPECT_EQ(item.dimensions, QStringLiteral("40 x 60 px"));
    EXPECT_FALSE(item.size.isEmpty());
    // The hour has to lie between 01 and 12, so both "00" and "13" fail.
    const QRegularExpression date(QStringLiteral(R"(^\d\d/\d\d/\d{4} (0[1-9]|1[0-2]):\d\d$)"));
    EXPECT_TRUE(date.match(item.date).hasMatch()) << item.date.toStdString();
    EXPECT_TRUE(date.match(item.date_taken).hasMatch()) << item.date_taken.toStdString();
}

// The day comes first, so 3 April is 03/04. Five past midnight becomes 12:05 and 13:30 becomes
// 01:30, which means this text alone cannot tell morning from evening.
TEST(RecentImages, DatesUseTheTwelveHourClockWithoutMarker) {
    const struct {
        QTime time;
        const char* expected;
    } cases[] = {
        {QTime(0, 5), "03/04/2024 12:05"},   {QTime(9, 7), "03/04/2024 09:07"},
        {QTime(12, 0), "03/04/2024 12:00"},  {QTime(13, 30), "03/04/2024 01:30"},
        {QTime(23, 59), "03/04/2024 11:59"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecentPhoto::formattedDate(QDateTime(QDate(2024, 4, 3), c.time)),
                  QLatin1String(c.expected));
}

// What a card shows tells evening from morning, as the user's locale writes it.
TEST(RecentImages, ShownDatesFollowTheLocale) {
    const QDateTime evening(QDate(2024, 4, 3), QTime(20, 5));
    const struct {
        QLocale locale;
        const char* expected;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "4/3/24"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "8:05"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "PM"},
        {QLocale(QLocale::German, QLocale::Germany), "03.04.24"},
        {QLocale(QLocale::German, QLocale::Germany), "20:05"},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        // Looks for the parts one by one, because the characters between them depend on the locale
        // data.
        EXPECT_TRUE(RecentPhoto::shownDate(evening).contains(QLatin1String(c.expected)))
            << qPrintable(RecentPhoto::shownDate(evening)) << " lacks " << c.expected;
    }
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(QLocale::system());
}

TEST(RecentImages, UnreadableStoredValueMeansNoRecentImages) {
    // A record with only a name and a path lacks the other fields and has to be rejected, alone or
    // inside a list.
    QVariantMap partial;
    partial.insert(RecentPhoto::kNameKey, QStringLiteral("a.jpg"));
    partial.insert(RecentPhoto::kPathKey, QStringLiteral("/tmp/a.jpg"));
    const QVariant values[] = {
        QStringLiteral("not a list"),  QVariantList{1, 2, 3},
        QVariantList{partial},         QVariant(partial),
        QByteArray("\x01\x02garbage"),
    };
    for (const QVariant& value : values) {
        HomeSandbox sandbox;
        sandbox.settings().setValue(SettingsKeys::RecentImages.name, value);
        EXPECT_TRUE(RecentPhotos::storedList().isEmpty()) << value.typeName();

        HomeWindow home(sandbox.samples);
        EXPECT_TRUE(sandbox.samples.enabled()) << value.typeName();
        // With no usable list the hub shows its two samples.
        EXPECT_EQ(home.recentPhotos().size(), 2) << value.typeName();

        const QString photo = sandbox.writePhoto(QStringLiteral("after.jpg"));
        sandbox.open(photo);
        // The first real open replaces the unreadable value with a proper list.
        EXPECT_EQ(sandbox.storedPaths(), QStringList{photo}) << value.typeName();
    }
}

TEST(RecentImages, OpeningASampleLeavesTheListUnchanged) {
    HomeSandbox sandbox;
    {
        HomeWindow home(sandbox.samples); // no recent images yet: the samples show
        ASSERT_TRUE(sandbox.samples.enabled());
    }
    sandbox.open(sandbox.samplePath(1));
    EXPECT_TRUE(sandbox.samples.enabled());
    // Opening a sample does store a list, but an empty one, so a stored list alone does not mean
    // there are recent photos.
    EXPECT_TRUE(RecentPhotos::hasStoredList());
    EXPECT_TRUE(sandbox.storedPaths().isEmpty());

    const QString photo = sandbox.writePhoto(QStringLiteral("beach.jpg"));
    sandbox.open(photo);
    sandbox.open(sandbox.samplePath(2));
    EXPECT_EQ(sandbox.storedPaths(), QStringList{photo});

    // Only the bundle's own folder counts, not a folder of the same name.
    const QString lookalike = sandbox.writePhoto(QStringLiteral("Examples/Photo_1.jpg"));
    sandbox.open(lookalike);
    EXPECT_EQ(sandbox.storedPaths(), (QStringList{lookalike, photo}));
}

} // namespace tessivo
