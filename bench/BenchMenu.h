#pragma once

// A running application controller (home hub shown) whose settings, the recent list
// among them, are the benchmark's own, not the user's.

#include "AppController.h"
#include "CutoutRunner.h"
#include "Document.h"
#include "Settings.h"

#include <QSettings>
#include <QTemporaryDir>

namespace tessivo {

struct BenchMenu {
    // Installed before the application controller reads any setting, removed after it is gone.
    struct TestSettings {
        QTemporaryDir dir;
        QSettings settings{dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
        TestSettings() { Settings::setStandardForTesting(&settings); }
        ~TestSettings() { Settings::setStandardForTesting(nullptr); }
    };

    BenchMenu() { menu.showHomeWindow(); }

    TestSettings settings;
    Document document;
    CutoutRunner runner;
    AppController menu{document, runner};
};

} // namespace tessivo
