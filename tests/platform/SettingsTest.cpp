/*
 * Checks the typed settings keys against a temporary INI file that stands in for the standard
 * settings. The fixture installs its own QSettings through setStandardForTesting and takes it out
 * again at the end. One test walks the whole key table with nothing and then garbage stored; the
 * other stores values, reopens the settings and compares what is read back.
 */
#include "Settings.h"

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tessivo {

namespace {

// A settings file of the test's own, read back from disk as the next start would.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() { reopen(); }
    ~SettingsTest() override { Settings::setStandardForTesting(nullptr); }

    // The standard is cleared first because the assignment below destroys the previous QSettings,
    // and Settings must not be left pointing at it.
    void reopen() {
        Settings::setStandardForTesting(nullptr);
        settings = std::make_unique<QSettings>(dir.filePath(QStringLiteral("settings.ini")),
                                               QSettings::IniFormat);
        Settings::setStandardForTesting(settings.get());
    }

    // Declared before the settings so that it is destroyed after them: QSettings writes pending
    // changes in its destructor and needs the folder to be there still.
    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
};

// A key outside the table whose default is false, so a stored true can be told from the default.
const SettingsKeys::Key kFlag{QStringLiteral("test_flag"), QMetaType::fromType<bool>(), false};

} // namespace

TEST_F(SettingsTest, EveryKeyKeepsItsExactNameAndAValueOfItsType) {
    const QStringList names = {
        "recent_images",         "last_open_folder",    "last_save_folder",
        "favorite_folders",      "clean_edge_colours",  "detailed_edges",
        "new_photo_quality",     "new_photo_edge_blur", "new_photo_brush_share",
        "homepage_url",          "support_url",         "feedback_url",
        "updates_url",           "photomontage_images", "language",
        "canvas_hint_dismissed", "export_choices"};
    QStringList tableNames;
    for (const SettingsKeys::Key& key : SettingsKeys::all()) {
        SCOPED_TRACE(qPrintable(key.name));
        tableNames << key.name;
        EXPECT_EQ(key.defaultValue.metaType(), key.type);
        EXPECT_EQ(Settings::value(key), key.defaultValue) << "nothing stored";
        // Written straight to the QSettings, past Settings::setValue, as a damaged file would
        // deliver it.
        settings->setValue(key.name, QByteArray("\x01\x02garbage"));
        EXPECT_EQ(Settings::value(key), key.defaultValue) << "garbage stored";
    }
    // Compared as sets, so the order of the table does not matter.
    EXPECT_EQ(QSet<QString>(tableNames.begin(), tableNames.end()),
              QSet<QString>(names.begin(), names.end()));
}

TEST_F(SettingsTest, AValueSurvivesARestartAndAWrongTypeCountsAsAbsent) {
    // Flag cases are chosen so that a plain QVariant conversion would give the wrong answer:
    // "maybe" converts to true but the default false is expected, and 0 converts to false but the
    // default true is expected.
    const struct {
        const char* name;
        const SettingsKeys::Key& key;
        QVariant stored;
        QVariant read;
    } cases[] = {
        {"a web address", SettingsKeys::SupportURL, QStringLiteral("https://help.example/"),
         QStringLiteral("https://help.example/")},
        {"a list for a web address", SettingsKeys::SupportURL, QVariantList{1, 2},
         SettingsKeys::SupportURL.defaultValue},
        {"a list", SettingsKeys::RecentImages, QVariantList{QVariantMap{{"name", "a.jpg"}}},
         QVariantList{QVariantMap{{"name", "a.jpg"}}}},
        {"text for a list", SettingsKeys::RecentImages, QStringLiteral("not a list"),
         QVariantList()},
        {"a map for a list", SettingsKeys::RecentImages, QVariantMap{{"name", "a.jpg"}},
         QVariantList()},
        {"true", kFlag, true, true},
        {"false", SettingsKeys::CleanEdgeColours, false, false},
        {"a word for a flag", kFlag, QStringLiteral("maybe"), false},
        {"a number for a flag", SettingsKeys::CleanEdgeColours, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::setValue(c.key, c.stored);
        reopen();
        // A value of the wrong type is still contained; it is the read that falls back to the
        // default.
        EXPECT_TRUE(Settings::contains(c.key));
        EXPECT_EQ(Settings::value(c.key), c.read);
    }
}

} // namespace tessivo
