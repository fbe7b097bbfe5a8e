#include "Translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace tessivo {

namespace {
// The default table and the styled one; a key lives in exactly one of them.
constexpr const char* kStringTables[] = {":/i18n/Localizable.qm", ":/i18n/YBLocalizable.qm"};
} // namespace

void installTranslations() {
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    for (const char* table : kStringTables) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QString::fromLatin1(table)))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

} // namespace tessivo
