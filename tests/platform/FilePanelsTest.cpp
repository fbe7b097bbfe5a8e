/*
 * Drives the real open and save panels by keyboard and checks the URL they answer with.
 * DialogDriver waits for a file dialog and runs an action in it, which notes in a Seen what the
 * panel shows and then confirms with Enter, in most cases after typing a name. The panel call
 * returns after that, and the test compares the answer and the notes with what the case expects.
 */
#include "FilePanels.h"
#include "DialogDriver.h"
#include "Translations.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tessivo {

namespace {

bool isFileDialog(QDialog* dialog) {
    return qobject_cast<QFileDialog*>(dialog) != nullptr;
}

// What the panel showed when it opened.
struct Seen {
    QString directory;
    QStringList nameFilters;
    // Text of the name field before typing; stays empty if the focus is not on a line edit.
    QString typedName;
};

// Notes what the panel shows, then types `name` over the name field and
// presses Enter, as a user would.
DialogDriver::Act typeAndConfirm(const QString& name, Seen& seen) {
    // seen is held by reference, so it must outlive the driver; the loops declare it ahead of the
    // driver.
    return [name, &seen](QDialog* dialog) {
        auto* panel = static_cast<QFileDialog*>(dialog);
        seen.directory = panel->directory().absolutePath();
        seen.nameFilters = panel->nameFilters();
        auto* field = qobject_cast<QLineEdit*>(focusedIn(dialog));
        if (field) {
            seen.typedName = field->text();
            // The typed name then replaces a proposed one instead of being added to it.
            field->selectAll();
        }
        QTest::keyClicks(focusedIn(dialog), name);
        QTest::keyClick(focusedIn(dialog), Qt::Key_Return);
    };
}

} // namespace

TEST(FilePanels, OpenStartsWhereAskedListsTheTypesAndTakesAFolder) {
    installTranslations();
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("holiday")));
    QFile photo(dir.filePath(QStringLiteral("pier.webp")));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.close();
    const struct {
        const char* name;
        QString typed;
        QString answer;
    } cases[] = {
        {"a folder", QStringLiteral("holiday"), dir.filePath(QStringLiteral("holiday"))},
        {"a photo", QStringLiteral("pier.webp"), photo.fileName()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        const DialogDriver driver(isFileDialog, typeAndConfirm(c.typed, seen));
        const QUrl url = FilePanels::runOpenPanel(
            {{QStringLiteral("png"), QStringLiteral("webp")}, true, dir.path()});
        EXPECT_TRUE(driver.actClosedTheDialog());
        EXPECT_EQ(url.toLocalFile().toStdString(), c.answer.toStdString());
        EXPECT_EQ(seen.directory, QDir(dir.path()).absolutePath());
        // Both extensions share a single filter, so webp files show without switching filters.
        ASSERT_EQ(seen.nameFilters.size(), 1);
        EXPECT_TRUE(seen.nameFilters[0].contains(QStringLiteral("*.webp")));
    }
}

// The picture written is PNG, so the name says so, whatever was typed.
TEST(FilePanels, SaveStartsWhereAskedAndAlwaysAnswersAPngName) {
    QTemporaryDir dir;
    // A suffix is added, not swapped: cat.jpg becomes cat.jpg.png. cat.PNG stays as typed, since
    // PNG in capitals counts as the right ending.
    const struct {
        const char* name;
        QString typed;
        QString answer;
    } cases[] = {
        {"the proposed name", QString(), QStringLiteral("beach_Tessivo.png")},
        {"no extension", QStringLiteral("cat"), QStringLiteral("cat.png")},
        {"another image extension", QStringLiteral("cat.jpg"), QStringLiteral("cat.jpg.png")},
        {"upper-case png", QStringLiteral("cat.PNG"), QStringLiteral("cat.PNG")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        // An empty name means Enter is pressed at once, which leaves the proposed name in the
        // field to be confirmed.
        const DialogDriver driver(
            isFileDialog, c.typed.isEmpty() ? DialogDriver::Act([&seen](QDialog* dialog) {
                seen.directory = static_cast<QFileDialog*>(dialog)->directory().absolutePath();
                QTest::keyClick(focusedIn(dialog), Qt::Key_Return);
            })
                                            : typeAndConfirm(c.typed, seen));
        // The proposed name is passed without an extension, yet the answer ends in .png.
        const QUrl url = FilePanels::runSavePanel({QStringLiteral("beach_Tessivo"),
                                                   dir.path(),
                                                   {QStringLiteral("png"), QStringLiteral("PNG")}});
        EXPECT_TRUE(driver.actClosedTheDialog());
        EXPECT_EQ(url.toLocalFile().toStdString(), dir.filePath(c.answer).toStdString());
        EXPECT_EQ(seen.directory, QDir(dir.path()).absolutePath());
    }
}

} // namespace tessivo
