/*
 * Reads and writes typed preferences through one shared QSettings that a test can replace. Each
 * access asks standard() anew, so a replacement counts from the next call; a read is checked
 * against the key's type before it is trusted over the default.
 */
#include "Settings.h"

namespace tessivo {

namespace {
QSettings* testSettings = nullptr;
} // namespace

QSettings& Settings::standard() {
    if (testSettings)
        return *testSettings;
    static QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                              QStringLiteral("Tessivo"), QStringLiteral("Tessivo"));
    return settings;
}

// The pointer is only borrowed: set it back to null before the object goes away.
void Settings::setStandardForTesting(QSettings* settings) {
    testSettings = settings;
}

void Settings::resetDefaults() {
    standard().clear();
    standard().sync();
}

namespace {

// Text-based settings files hand every scalar back as text: such a value
// counts when it reads back exactly as it was written.
bool readsBackAs(const QVariant& stored, QMetaType type, QVariant* typed) {
    if (stored.metaType() == type) {
        *typed = stored;
        return true;
    }
    // An int stored under a double key is refused here, not converted.
    if (stored.typeId() != QMetaType::QString)
        return false;
    QVariant converted = stored;
    // For a bool, the text "true" reads back the same and counts; "yes" converts too but reads
    // back as "true", so it is refused.
    if (!converted.convert(type) || converted.toString() != stored.toString())
        return false;
    *typed = converted;
    return true;
}

} // namespace

QVariant Settings::value(const SettingsKeys::Key& key) {
    QVariant typed;
    return readsBackAs(standard().value(key.name), key.type, &typed) ? typed : key.defaultValue;
}

bool Settings::contains(const SettingsKeys::Key& key) {
    return standard().contains(key.name);
}

void Settings::setValue(const SettingsKeys::Key& key, const QVariant& value) {
    QSettings& settings = standard();
    settings.setValue(key.name, value);
    settings.sync();
}

} // namespace tessivo
