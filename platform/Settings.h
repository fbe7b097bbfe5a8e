#pragma once

#include "SettingsKeys.h"

#include <QSettings>
#include <QVariant>

namespace tessivo {

// The application's persisted preferences (organization and application
// "Tessivo"). Every key is written when it changes; nothing is written at exit.
class Settings {
public:
    static QSettings& standard();
    // Tests point the application at their own settings file; null restores.
    static void setStandardForTesting(QSettings* settings);
    // Removes every key of the application's domain.
    static void resetDefaults();

    // The stored value of `key`, or its default when none is stored or the
    // stored one is not of the key's type (a corrupt or hand-edited file).
    static QVariant value(const SettingsKeys::Key& key);
    // True when anything is stored under the key, readable or not.
    static bool contains(const SettingsKeys::Key& key);
    // Writes the value through to the file at once.
    static void setValue(const SettingsKeys::Key& key, const QVariant& value);
};

} // namespace tessivo
