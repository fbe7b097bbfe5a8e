/*
 * Checks the UserDefaults accessors and the LQSettingsKeys table against an INI file in a
 * temporary folder. The fixture owns the QSettings and lends it to UserDefaults for the length of
 * a test. Defaults and garbage are checked for the whole table, then chosen values are stored, the
 * settings are reopened and the results compared.
 */
#include "UserDefaults.h"

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A settings file of the test's own, read back from disk as the next start would.
class UserDefaultsTest : public ::testing::Test {
protected:
    UserDefaultsTest() { reopen(); }
    ~UserDefaultsTest() override { UserDefaults::setStandardForTesting(nullptr); }

    // Replaces the QSettings object. UserDefaults lets go of the old one before the assignment
    // deletes it and gets the new one afterwards; the constructor uses the same path for the first
    // open.
    void reopen() {
        UserDefaults::setStandardForTesting(nullptr);
        settings = std::make_unique<QSettings>(dir.filePath(QStringLiteral("settings.ini")),
                                               QSettings::IniFormat);
        UserDefaults::setStandardForTesting(settings.get());
    }

    // Must stay above the settings: members are destroyed in reverse order, so the QSettings can
    // save its last changes before the folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
};

// Not part of the table. Its false default makes the stored true in the cases below a real round
// trip.
const LQSettingsKeys::Key kFlag{QStringLiteral("test_flag"), QMetaType::fromType<bool>(), false};

} // namespace

TEST_F(UserDefaultsTest, EveryKeyKeepsItsExactNameAndAValueOfItsType) {
    // The names are spelled out because they are what a user's file holds: renaming one in the
    // table would orphan the value already stored under it.
    const QStringList names = {"recent_images",
                               "last_open_folder",
                               "last_save_folder",
                               "favorite_folders",
                               "clean_edge_colours",
                               "homepage_url",
                               "support_url",
                               "feedback_url",
                               "updates_url",
                               "NSDisabledDictationMenuItem",
                               "NSDisabledCharacterPaletteMenuItem",
                               "photomontage_images"};
    QStringList tableNames;
    for (const LQSettingsKeys::Key& key : LQSettingsKeys::all()) {
        SCOPED_TRACE(qPrintable(key.name));
        tableNames << key.name;
        EXPECT_EQ(key.defaultValue.metaType(), key.type);
        // Holds because the fixture gives the test a fresh folder, and the loop writes to a key
        // after this check.
        EXPECT_EQ(UserDefaults::value(key), key.defaultValue) << "nothing stored";
        settings->setValue(key.name, QByteArray("\x01\x02garbage"));
        EXPECT_EQ(UserDefaults::value(key), key.defaultValue) << "garbage stored";
    }
    EXPECT_EQ(QSet<QString>(tableNames.begin(), tableNames.end()),
              QSet<QString>(names.begin(), names.end()));
}

TEST_F(UserDefaultsTest, AValueSurvivesARestartAndAWrongTypeCountsAsAbsent) {
    // A rejected value reads as the key's default, not as a converted one. For the number 0 the
    // expected result is true, while a conversion would give false; the word "maybe" would convert
    // to true, yet false is expected.
    const struct {
        const char* name;
        const LQSettingsKeys::Key& key;
        QVariant stored;
        QVariant read;
    } cases[] = {
        {"a web address", LQSettingsKeys::SupportURL, QStringLiteral("https://help.example/"),
         QStringLiteral("https://help.example/")},
        {"a list for a web address", LQSettingsKeys::SupportURL, QVariantList{1, 2},
         LQSettingsKeys::SupportURL.defaultValue},
        {"a list", LQSettingsKeys::RecentImages, QVariantList{QVariantMap{{"name", "a.jpg"}}},
         QVariantList{QVariantMap{{"name", "a.jpg"}}}},
        {"text for a list", LQSettingsKeys::RecentImages, QStringLiteral("not a list"),
         QVariantList()},
        {"a map for a list", LQSettingsKeys::RecentImages, QVariantMap{{"name", "a.jpg"}},
         QVariantList()},
        {"true", kFlag, true, true},
        {"false", LQSettingsKeys::DisabledDictationMenuItem, false, false},
        {"a word for a flag", kFlag, QStringLiteral("maybe"), false},
        {"a number for a flag", LQSettingsKeys::DisabledDictationMenuItem, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserDefaults::setValue(c.key, c.stored);
        reopen();
        // Rejection happens on reading and does not remove the entry, so the key still counts as
        // contained.
        EXPECT_TRUE(UserDefaults::contains(c.key));
        EXPECT_EQ(UserDefaults::value(c.key), c.read);
    }
}
