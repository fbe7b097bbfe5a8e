#include "Translations.h"

#include "Settings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <algorithm>

namespace tessivo {

namespace {

constexpr const char* kEnglish = "en";

bool installTable(const QString& path) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(path) && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

bool isShipped(const QString& code) {
    const QList<ShippedLanguage> languages = shippedLanguages();
    return std::any_of(languages.begin(), languages.end(),
                       [&](const ShippedLanguage& language) { return language.code == code; });
}

} // namespace

QList<ShippedLanguage> shippedLanguages() {
    return {{QString::fromLatin1(kEnglish), QStringLiteral("English")},
            {QStringLiteral("de"), QStringLiteral("Deutsch")}};
}

QStringList stringTableNames() {
    // The default table and the styled one; a key lives in exactly one of them.
    return {QStringLiteral("Localizable"), QStringLiteral("YBLocalizable")};
}

QString stringTablePath(const QString& tableName, const QString& languageCode) {
    const QString suffix =
        languageCode == QLatin1String(kEnglish) ? QString() : QLatin1Char('_') + languageCode;
    return QStringLiteral(":/i18n/%1%2.qm").arg(tableName, suffix);
}

QString interfaceLanguage() {
    const QString chosen = Settings::value(SettingsKeys::Language).toString();
    if (isShipped(chosen))
        return chosen;
    for (const QString& system : QLocale::system().uiLanguages()) {
        // "de-AT" speaks the "de" tables.
        const QString language = QLocale(system).name().section(QLatin1Char('_'), 0, 0);
        if (isShipped(language))
            return language;
    }
    return QString::fromLatin1(kEnglish);
}

void installTranslations() {
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    const QString language = interfaceLanguage();
    // Installed later is searched first: the language's tables over English.
    for (const QString& table : stringTableNames())
        installTable(stringTablePath(table, QString::fromLatin1(kEnglish)));
    if (language == QLatin1String(kEnglish))
        return;
    for (const QString& table : stringTableNames())
        installTable(stringTablePath(table, language));
    // The standard dialogs' buttons (colour and file pickers) speak it too
    // where the system has Qt's translations installed.
    installTable(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_") +
                 language + QStringLiteral(".qm"));
}

} // namespace tessivo
