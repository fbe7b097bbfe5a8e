// Exports a generated cut-out (24 megapixels by default) through the editing
// window's File > Export, as a user does: the Export dialog opens with the
// choices trim, drop shadow and WebP, its preview renders, Export is pressed
// and the picture is written behind the busy box. A 5 ms timer ticks
// throughout; its largest gap is the longest stall of the event loop, which
// should stay within 50 ms. Prints that, the time to the first preview and
// the time from Export to the written file.
//
// export_bench [MEGAPIXELS] [--lossless]

#include "AppController.h"
#include "BenchMeasure.h"
#include "CutoutRunner.h"
#include "Document.h"
#include "EditorWindow.h"
#include "ExportChoices.h"
#include "ExportDialog.h"
#include "FilePanels.h"
#include "ImageFileIO.h"
#include "MainMenu.h"
#include "Settings.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace tessivo;

namespace {

// Builds its own test picture, opens it through AppController, swaps in a cut-out of it and then
// lets timers drive the export. One event loop runs from just before the command until
// exportFinished or the timeout, and two timers work inside it: one feeds the stall meter, the
// other looks for the dialog and presses its button. The settings and the answer to the save panel
// are replaced before the controller exists and restored once the loop has ended, while the
// objects behind them are still alive.
constexpr int kTickMs = 5;
constexpr double kStallLimitMs = 50.0;
constexpr double kDefaultMegapixels = 24.0;
constexpr int kTimeoutMs = 300000;

// A 3:2 photo of `megapixels` with colour everywhere, so that encoders work.
QImage generatedPhoto(double megapixels) {
    // With 24 megapixels the height is sqrt(24e6 / 1.5) = 4000 and the width 6000.
    const int height = int(std::sqrt(megapixels * 1e6 / 1.5));
    QImage photo(int(height * 1.5), height, QImage::Format_RGBA8888_Premultiplied);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, photo.width(), photo.height());
    sky.setColorAt(0, QColor(40, 90, 160));
    sky.setColorAt(1, QColor(220, 180, 120));
    painter.fillRect(photo.rect(), sky);
    // The multipliers scatter the patches without a random generator, so each run of one size
    // encodes the same picture. At 6000x4000 a patch is 150x66 pixels, and patch 1 lands at 1919,
    // 729.
    for (int i = 0; i < 400; ++i) {
        const int x = (i * 7919) % photo.width(), y = (i * 104729) % photo.height();
        painter.fillRect(x, y, photo.width() / 40, photo.height() / 60,
                         QColor::fromHsv((i * 37) % 360, 160, 200));
    }
    return photo;
}

// The photo with a feathered ellipse kept in its middle.
QImage generatedCutout(const QImage& photo) {
    QImage mask(photo.size(), QImage::Format_RGBA8888_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    const QRectF ellipse(photo.width() * 0.25, photo.height() * 0.15, photo.width() * 0.45,
                         photo.height() * 0.7);
    // The gradient is a circle whose radius is half the ellipse's width, and it stays transparent
    // beyond its last stop. At 6000x4000 the ellipse is 2700x2800 but the radius 1350, so the edge
    // fades from about 1282 to 1350 pixels from the centre and the rest of the ellipse stays
    // empty.
    QRadialGradient edge(ellipse.center(), ellipse.width() / 2);
    edge.setColorAt(0.95, Qt::black);
    edge.setColorAt(1.0, Qt::transparent);
    painter.setBrush(edge);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(ellipse);
    // From here the mask's own alpha decides how much of each photo pixel is kept, which turns the
    // mask into the cut-out.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.drawImage(0, 0, photo);
    painter.end();
    return mask;
}

// Blocks in a local event loop until the controller reports success or failure, and returns true
// only for success. The loop is also the context of both connections, so they end with it and
// cannot later touch the local flag.
bool openPhoto(AppController& menu, const QString& file) {
    QEventLoop loop;
    bool opened = false;
    QObject::connect(&menu, &AppController::imageOpened, &loop, [&] {
        opened = true;
        loop.quit();
    });
    QObject::connect(&menu, &AppController::imageOpenFailed, &loop, &QEventLoop::quit);
    menu.openImage(file);
    loop.exec();
    return opened;
}

} // namespace

int main(int argc, char** argv) {
    // The platform is chosen when QApplication is constructed, so the variable has to be set
    // before that. A value given by the user wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installImageAllocationLimit();
    const QStringList args = app.arguments().mid(1);
    const bool lossless = args.contains(QStringLiteral("--lossless"));
    double megapixels = kDefaultMegapixels;
    for (const QString& arg : args)
        if (!arg.startsWith(QLatin1Char('-')))
            megapixels = arg.toDouble();
    // Text that is not a number converts to 0 and so ends here as well. An argument with a leading
    // dash never reaches the conversion.
    if (megapixels <= 0) {
        std::fprintf(stderr, "usage: export_bench [MEGAPIXELS] [--lossless]\n");
        return 2;
    }

    // Declared before the settings file inside it, so the folder outlives the QSettings object and
    // is removed with its contents when main returns.
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    Settings::setStandardForTesting(&settings);
    const QImage photo = generatedPhoto(megapixels);
    const QString photoFile = dir.filePath(QStringLiteral("photo.jpg"));
    const QString exported = dir.filePath(QStringLiteral("photo_Tessivo.webp"));
    photo.save(photoFile, "jpg", 90);
    // Answers the save panel with a fixed path, so that no one has to choose a file.
    FilePanels::setSaveResponder([&](const auto&) { return QUrl::fromLocalFile(exported); });
    ExportChoices choices;
    choices.settings.format = ExportSettings::Format::WebP;
    choices.webpLossless = lossless;
    choices.settings.trim = true;
    choices.settings.trimMargin = 40;
    choices.settings.shadow = true;
    choices.remember();

    // The controller holds on to both objects it is given here, so it comes last and is destroyed
    // first.
    Document document;
    CutoutRunner runner;
    AppController menu(document, runner);
    menu.showHomeWindow();
    if (!openPhoto(menu, photoFile))
        return 2;
    document.setCurrentImage(generatedCutout(photo));
    // The canvas first prepares its copies of the new cut-out.
    QEventLoop settle;
    QTimer::singleShot(1500, &settle, &QEventLoop::quit);
    settle.exec();

    StallMeter meter{kTickMs, kStallLimitMs};
    QTimer ticker;
    ticker.setInterval(kTickMs);
    QObject::connect(&ticker, &QTimer::timeout, [&] { meter.tick(); });
    QElapsedTimer run;
    // Seconds on the run clock; -1 means that the event has not happened.
    double previewS = -1, writtenS = -1, exportPressedS = -1;
    // Presses Export once the dialog's preview is there, as a user would.
    QTimer press;
    press.setInterval(kTickMs);
    QObject::connect(&press, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<ExportDialog*>(window);
                dialog && dialog->isVisible() && dialog->isPreviewCurrent()) {
                // Stopped before the click, because the dialog can still be visible when events
                // run again and a further tick would press Export a second time.
                press.stop();
                previewS = double(run.nsecsElapsed()) / 1e9;
                exportPressedS = previewS;
                dialog->exportButton()->click();
            }
    });
    QEventLoop loop;
    QObject::connect(&menu, &AppController::exportFinished, &loop, [&] {
        writtenS = double(run.nsecsElapsed()) / 1e9;
        loop.quit();
    });
    // Ends the wait after five minutes if the export never finishes; writtenS is then still -1 and
    // the exit status is 1.
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    meter.clock.start();
    ticker.start();
    // The command waits four ticks, 20 ms, so that the meter is already ticking when it comes. The
    // run clock and the polling start before the trigger, so the time to open the dialog counts
    // towards the first preview.
    QTimer::singleShot(kTickMs * 4, &menu, [&] {
        run.start();
        press.start();
        menu.mainMenu().exportAction()->trigger();
    });
    loop.exec();
    ticker.stop();
    FilePanels::setSaveResponder({});
    Settings::setStandardForTesting(nullptr);

    // Asks for the size of the written file itself; an absent or unreadable file gives an invalid
    // size.
    const QSize written = QImageReader(exported).size();
    std::printf("cut-out %dx%d (%.1f MP) exported trimmed with a shadow as %s WebP: %dx%d, "
                "%.1f MB\n",
                photo.width(), photo.height(), photo.width() * double(photo.height()) / 1e6,
                lossless ? "lossless" : "lossy", written.width(), written.height(),
                double(QFileInfo(exported).size()) / 1e6);
    std::printf("first preview %.2f s after the command, written %.2f s after Export\n", previewS,
                writtenS - exportPressedS);
    // The meter's clock started 20 ms before the command was due, so that lead is taken off: a
    // stall ending at 1020 ms on the meter is printed as 1.00 s.
    std::printf("longest event-loop stall %.1f ms, ending %.2f s after the command (target <= "
                "%.0f ms: %s)\n",
                meter.worstMs, meter.worstEndMs / 1e3 - kTickMs * 4 / 1e3, kStallLimitMs,
                meter.worstMs <= kStallLimitMs ? "PASS" : "FAIL");
    std::printf("load average %s\n", qPrintable(loadAverage()));
    // The status tells only whether a readable picture was written; a stall over the limit prints
    // FAIL but does not change it.
    return written.isValid() && writtenS > 0 ? 0 : 1;
}
