/*
 * Scans the program's sources for text ids and checks them against the string tables of the
 * shipped languages, with English as the reference for placeholders and mnemonics. The ids come
 * from a regular expression over the source text, and the tables are loaded as QTranslators and
 * searched in turn. A separate test checks how the interface language follows the stored setting.
 */
#include "Translations.h"
#include "Settings.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace tessivo {

namespace {

// Every text id the program's sources look up or mark for a later lookup.
QSet<QString> idsUsedInTheSources() {
    // Captures the id from a literal argument, also when it starts on the next line. An id passed
    // in a variable is not matched, so it has to be marked with QT_TRID_NOOP where its literal
    // stands.
    static const QRegularExpression lookup(
        QStringLiteral(R"((?:qtTrId|QT_TRID_NOOP)\(\s*"([^"]+)\")"));
    QSet<QString> ids;
    for (const char* folder :
         {"app", "bridge", "canvas", "engine", "files", "folders", "platform", "workspace"}) {
        // The macro must expand to a string literal, since it is joined to the slash at compile
        // time. A folder that does not exist yields no files and no error.
        QDirIterator files(QStringLiteral(TESSIVO_SOURCE_DIR "/") + QLatin1String(folder),
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch& match : lookup.globalMatch(text))
                ids.insert(match.captured(1));
        }
    }
    return ids;
}

// The language's text of `id` from whichever of its tables holds it.
QString textIn(const QList<std::shared_ptr<QTranslator>>& tables, const QString& id) {
    for (const auto& table : tables) {
        // Texts looked up by id have no context, hence the null; an empty result means that this
        // table lacks the id and the next one is tried.
        const QString text = table->translate(nullptr, id.toUtf8().constData());
        if (!text.isEmpty())
            return text;
    }
    return {};
}

QList<std::shared_ptr<QTranslator>> tablesOf(const QString& languageCode) {
    QList<std::shared_ptr<QTranslator>> tables;
    for (const QString& name : stringTableNames()) {
        auto table = std::make_shared<QTranslator>();
        // A table that fails to load is reported but still added; it then answers with empty
        // texts.
        EXPECT_TRUE(table->load(stringTablePath(name, languageCode)))
            << qPrintable(stringTablePath(name, languageCode));
        tables.append(table);
    }
    return tables;
}

// Reduces a text to its distinct placeholders in sorted order, so a translation may reorder or
// repeat them: "%2 of %1, %1" gives "%1 %2".
QString placeholders(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found.append(match.captured());
    found.sort();
    found.removeDuplicates();
    return found.join(QLatin1Char(' '));
}

bool hasMnemonic(const QString& text) {
    // An ampersand followed by a space or another ampersand is no mnemonic: "&Open" matches, "Save
    // && Close" does not.
    return text.contains(QRegularExpression(QStringLiteral("&[^&\\s]")));
}

} // namespace

// A text missing from a language shows its bare id on screen; a placeholder
// lost or added shows "%1" or drops the file name from a message.
TEST(Translations, EveryTextIdUsedHasATextInEveryLanguageWithTheSamePlaceholders) {
    const QSet<QString> ids = idsUsedInTheSources();
    // Guards against a wrong source path, with which the loops below would pass without checking a
    // single id.
    ASSERT_GT(ids.size(), 100) << "the sources were not found";
    const QList<std::shared_ptr<QTranslator>> english = tablesOf(QStringLiteral("en"));
    for (const ShippedLanguage& language : shippedLanguages()) {
        const QList<std::shared_ptr<QTranslator>> tables = tablesOf(language.code);
        for (const QString& id : ids) {
            SCOPED_TRACE(qPrintable(language.code + QLatin1Char(' ') + id));
            const QString text = textIn(tables, id);
            const QString source = textIn(english, id);
            EXPECT_FALSE(text.isEmpty());
            EXPECT_EQ(placeholders(text).toStdString(), placeholders(source).toStdString())
                << qPrintable(text);
            // A menu entry keeps its keyboard access in every language.
            EXPECT_EQ(hasMnemonic(text), hasMnemonic(source)) << qPrintable(text);
        }
    }
}

TEST(Translations, TheWindowSpeaksTheChosenLanguageOrTheSystemsOrEnglish) {
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    Settings::setStandardForTesting(&settings);
    // Read while nothing is stored, so this is the fallback that the unknown code "xx" and the
    // empty one must give again below.
    const QString system = interfaceLanguage();
    EXPECT_TRUE(system == QLatin1String("en") || system == QLatin1String("de"));

    const struct {
        const char* stored;
        QString expected;
    } cases[] = {
        {"de", QStringLiteral("de")}, {"en", QStringLiteral("en")}, {"xx", system}, {"", system}};
    for (const auto& c : cases) {
        Settings::setValue(SettingsKeys::Language, QString::fromLatin1(c.stored));
        EXPECT_EQ(interfaceLanguage(), c.expected) << c.stored;
    }
    // Cleared while the local QSettings is still alive. The checks above are EXPECTs, so a failed
    // one does not return before this line.
    Settings::setStandardForTesting(nullptr);
}

} // namespace tessivo
