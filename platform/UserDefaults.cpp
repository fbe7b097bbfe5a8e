/*
 * Keeps one process-wide QSettings, made when standard() first needs it, unless a test has set its
 * own; resetDefaults() clears whichever is in use.
 */
#include "UserDefaults.h"

namespace {
QSettings* testSettings = nullptr;
} // namespace

QSettings& UserDefaults::standard() {
    if (testSettings)
        return *testSettings;
    static QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                              QStringLiteral("Tessivo"), QStringLiteral("Tessivo"));
    return settings;
}

void UserDefaults::setStandardForTesting(QSettings* settings) { testSettings = settings; }

void UserDefaults::resetDefaults() {
    standard().clear();
    standard().sync();
}
