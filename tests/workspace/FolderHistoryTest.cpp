/*
 * Leads a folder history through opening, going up, back, forward and jumping, and checks after
 * each step which folders it reports as current, back and forward. It also covers where going up
 * stops and how starred folders are stored. Folders are real ones in a temporary directory, and
 * the favourites test swaps in a settings file of its own, which it must take out again before
 * that file's object is destroyed.
 */
#include "FolderHistory.h"
#include "Settings.h"
#include "SettingsKeys.h"

#include <QDir>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace tessivo {

namespace {

// Folders a/b/c in a temporary folder; "" stands for no folder.
struct Folders {
    // Deletes the folders when the test ends, so the object has to live as long as their URLs are
    // used.
    QTemporaryDir dir;
    Folders() { QDir(dir.path()).mkpath(QStringLiteral("a/b/c")); }
    QUrl url(const char* relative) const {
        return *relative ? QUrl::fromLocalFile(dir.filePath(QLatin1String(relative))) : QUrl();
    }
};

// One row of the walk: the action, whether it reports a move, and the three folders expected
// afterwards.
struct Step {
    const char* what;
    std::function<bool(FolderHistory&, const Folders&)> run;
    bool moved;
    const char* current;
    const char* back;
    const char* forward;
};

} // namespace

// One walk through the steps the strip's buttons take, each followed by where
// the history stands.
TEST(FolderHistory, BackForwardAndUpLeadWhereTheStripAlwaysLed) {
    Folders f;
    using H = FolderHistory;
    // Rows build on one another, so their order matters. Back and forward are single remembered
    // folders, not stacks: going up from a/b/c to a/b sets back to a/b/c and forward to a/b, and
    // the back and forward steps then change only the current folder. Entering a sets both, to a/b
    // and a, while goTo replaces back and leaves forward alone.
    const Step steps[] = {
        {"nothing kept yet", [](H& h, const Folders&) { return h.goBack() || h.goForward(); },
         false, "", "", ""},
        {"open a/b/c", [](H& h, const Folders& f) { return h.setCurrent(f.url("a/b/c")), true; },
         true, "a/b/c", "", ""},
        {"up", [](H& h, const Folders&) { return h.goUp(); }, true, "a/b", "a/b/c", "a/b"},
        {"back", [](H& h, const Folders&) { return h.goBack(); }, true, "a/b/c", "a/b/c", "a/b"},
        {"forward", [](H& h, const Folders&) { return h.goForward(); }, true, "a/b", "a/b/c",
         "a/b"},
        {"path bar a", [](H& h, const Folders& f) { return h.enter(f.url("a")), true; }, true, "a",
         "a/b", "a"},
        {"chosen folder a/b/c", [](H& h, const Folders& f) { return h.goTo(f.url("a/b/c")), true; },
         true, "a/b/c", "a", "a"},
    };
    FolderHistory history;
    for (const Step& step : steps) {
        EXPECT_EQ(step.run(history, f), step.moved) << step.what;
        EXPECT_EQ(history.current(), f.url(step.current)) << step.what;
        EXPECT_EQ(history.back(), f.url(step.back)) << step.what;
        EXPECT_EQ(history.forward(), f.url(step.forward)) << step.what;
    }
    EXPECT_EQ(history.parentFolder(), f.url("a/b"));
}

TEST(FolderHistory, UpStopsAtTheHomeFolderAndWithoutAFolder) {
    FolderHistory history;
    EXPECT_FALSE(history.goUp());
    EXPECT_TRUE(history.parentFolder().isEmpty());
    // The home folder has a parent on disk, yet going up is refused there, and the refused step
    // leaves no folder to go back to.
    history.setCurrent(QUrl::fromLocalFile(QDir::homePath()));
    EXPECT_FALSE(history.goUp());
    EXPECT_EQ(history.current(), QUrl::fromLocalFile(QDir::homePath()));
    EXPECT_TRUE(history.back().isEmpty());
}

// Starring keeps the order of starring in the settings; a stored value that
// is not a list of paths counts as no favourites.
TEST(FolderHistory, FavouritesAreStoredInTheOrderStarred) {
    Folders f;
    QSettings settings(f.dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    Settings::setStandardForTesting(&settings);
    // Runs on every way out of the test, a failed assertion included, and before the settings
    // object declared above it is destroyed.
    const auto restore = qScopeGuard([] { Settings::setStandardForTesting(nullptr); });

    FolderHistory history;
    history.setCurrent(f.url("a/b"));
    EXPECT_FALSE(history.isFavorite());
    EXPECT_TRUE(history.toggleFavorite());
    history.setCurrent(f.url("a"));
    EXPECT_TRUE(history.toggleFavorite());
    // The order of starring, not of the alphabet, which would put a before a/b.
    const QStringList both{folderPath(f.url("a/b")), folderPath(f.url("a"))};
    EXPECT_EQ(FolderHistory::favorites(), both);
    EXPECT_EQ(settings.value(SettingsKeys::FavoriteFolders.name).toStringList(), both);
    EXPECT_FALSE(FolderHistory().isFavorite()) << "no folder, no star";

    history.setCurrent(f.url("a/b"));
    EXPECT_TRUE(history.isFavorite());
    // The return value is the new state: true when the folder was starred, false when the star was
    // removed.
    EXPECT_FALSE(history.toggleFavorite());
    EXPECT_EQ(FolderHistory::favorites(), QStringList{folderPath(f.url("a"))});

    // One entry that is not a string spoils the whole list: the path beside the number 3 is not
    // kept either.
    settings.setValue(SettingsKeys::FavoriteFolders.name, QVariantList{QStringLiteral("/x"), 3});
    EXPECT_TRUE(FolderHistory::favorites().isEmpty());
}

} // namespace tessivo
