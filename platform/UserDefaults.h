#pragma once

#include <QSettings>

// The application's persisted preferences (organization and application
// "Tessivo"). Every key is written when it changes; nothing is written at exit.
class UserDefaults {
public:
    static QSettings& standard();
    // Tests point the application at their own settings file; null restores.
    static void setStandardForTesting(QSettings* settings);
    // Removes every key of the application's domain.
    static void resetDefaults();
};
