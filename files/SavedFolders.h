#pragma once

#include "Settings.h"

#include <QString>
#include <QUrl>

namespace tessivo {

// The folders the Open and Save panels were last confirmed in.
namespace SavedFolders {

// The folder stored under `key` while it still exists, else the user's
// pictures folder, else home.
QString remembered(const SettingsKeys::Key& key);
void remember(const SettingsKeys::Key& key, const QUrl& file);

} // namespace SavedFolders

} // namespace tessivo
