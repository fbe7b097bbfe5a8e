#pragma once

#include <QList>
#include <QLocale>
#include <QString>

namespace tessivo {

// User-visible texts are looked up by id with qtTrId(); the English texts live
// in the string tables under resources/strings (compiled in as id-based
// translations), each other language in tables named with its code
// (Localizable_de.ts). Ids stored or passed on before lookup are marked
// QT_TRID_NOOP.

struct ShippedLanguage {
    // The tables' suffix and the value the language setting stores.
    QString code;
    // The language's own name for itself, as the language choice shows it.
    QString name;
};

// English first: its tables stand in for any text another language lacks.
QList<ShippedLanguage> shippedLanguages();

// The string tables' names, without language suffix or ".qm".
QStringList stringTableNames();
// Where the compiled tables are: ":/i18n/<name>[_<code>].qm".
QString stringTablePath(const QString& tableName, const QString& languageCode);

// The shipped language the window speaks: the one chosen in Options, or the
// first of the system's languages that is shipped, or English.
QString interfaceLanguage();

// Loads the string tables of the interface language, and Qt's own texts for
// its standard dialogs where installed, into the application. Safe to call
// more than once; a language chosen later applies at the next start.
void installTranslations();

} // namespace tessivo
