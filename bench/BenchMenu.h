#pragma once

// A running menu controller (home hub shown) whose settings, the recent list
// among them, are the benchmark's own, not the user's.

#include "LQCutoutRunner.h"
#include "LQMenuController.h"
#include "LQUndoManager.h"
#include "UserDefaults.h"

#include <QSettings>
#include <QTemporaryDir>

struct BenchMenu {
    // Installed before the menu controller reads any setting, removed after it is gone.
    struct Settings {
        QTemporaryDir dir;
        QSettings settings{dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
        Settings() { UserDefaults::setStandardForTesting(&settings); }
        ~Settings() { UserDefaults::setStandardForTesting(nullptr); }
    };

    BenchMenu() { menu.awakeFromNib(); }

    Settings settings;
    LQUndoManager document;
    LQCutoutRunner runner;
    LQMenuController menu{document, runner};
};
