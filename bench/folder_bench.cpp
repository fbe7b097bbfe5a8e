// Opens a folder of many large JPEGs in the editing window's filmstrip and
// measures what the user feels: the time from the request until the strip
// lists the folder, until the thumbnails on screen are drawn, and until every
// thumbnail of the folder has loaded (as when the user scrolls through it),
// the longest wait of the event loop meanwhile (a 5 ms timer ticks
// throughout; its largest gap beyond 5 ms is the longest stall), and the
// process's peak memory.
//
// folder_bench [--count N] [--megapixels M] [--folder DIR]
// The folder (by default /tmp/tessivo-folder-bench-N-M) is made on the first
// run: one JPEG (with grain, so it is as large as a photo's) is encoded and
// hard-linked under N names, which costs the disk one photo; every thumbnail
// is still decoded from its own file name.

#include "CutoutRunner.h"
#include "Document.h"
#include "EditorWindow.h"
#include "Filmstrip.h"
#include "FolderPhoto.h"
#include "FolderPhotos.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QListView>
#include <QPainter>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

using namespace tessivo;

namespace {

constexpr int kTickMs = 5;
constexpr int kTimeoutMs = 30 * 60 * 1000;

double mainThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Also notes how much of the longest gap the main thread itself spent
// computing: on a loaded machine a gap can be mostly waiting for a core.
struct StallMeter {
    QElapsedTimer clock;
    double lastMs = 0;
    double lastCpuMs = 0;
    double worstMs = 0;
    double worstCpuMs = 0;
    double worstBusyMs = 0;
    void tick() {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        const double cpu = mainThreadCpuMs();
        if (now - lastMs - kTickMs > worstMs) {
            worstMs = now - lastMs - kTickMs;
            worstCpuMs = cpu - lastCpuMs;
        }
        worstBusyMs = std::max(worstBusyMs, cpu - lastCpuMs);
        lastMs = now;
        lastCpuMs = cpu;
    }
    void reset() {
        lastMs = double(clock.nsecsElapsed()) / 1e6;
        lastCpuMs = mainThreadCpuMs();
        worstMs = worstCpuMs = worstBusyMs = 0;
    }
    void print(const char* phase) const {
        std::printf("longest stall %-18s %8.1f ms (main thread computing %.1f ms of it; "
                    "longest computing between ticks %.1f ms)\n",
                    phase, worstMs, worstCpuMs, worstBusyMs);
    }
};

// A photo-like picture: gradients and a soft disc, so the JPEG is of a
// realistic size and decodes like one.
QImage scene(int megapixels) {
    const int width = int(std::lround(std::sqrt(megapixels * 1e6 * 4.0 / 3.0)));
    const int height = width * 3 / 4;
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0, QColor(30, 90, 160));
    sky.setColorAt(1, QColor(220, 180, 120));
    painter.fillRect(image.rect(), sky);
    QRadialGradient disc(width / 2.0, height / 2.0, height / 3.0);
    disc.setColorAt(0, QColor(250, 240, 200));
    disc.setColorAt(1, QColor(60, 120, 40, 0));
    painter.fillRect(image.rect(), disc);
    for (int i = 0; i < 400; ++i)
        painter.fillRect((i * 7919) % width, (i * 104729) % height, 40, 40,
                         QColor::fromHsv((i * 37) % 360, 160, 200));
    painter.end();
    // Sensor-like grain: a smooth picture would make a JPEG far smaller than a
    // photo's, and far quicker to decode.
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 27) - 16;
            const QRgb p = line[x];
            line[x] =
                qRgb(std::clamp(qRed(p) + grain, 0, 255), std::clamp(qGreen(p) + grain, 0, 255),
                     std::clamp(qBlue(p) + grain, 0, 255));
        }
    }
    return image;
}

bool makeFolder(const QString& folder, int count, int megapixels) {
    QDir().mkpath(folder);
    const QString first = QDir(folder).filePath(QStringLiteral("photo_00000.jpg"));
    if (!QFile::exists(first)) {
        QImageWriter writer(first, "jpeg");
        writer.setQuality(85);
        if (!writer.write(scene(megapixels)))
            return false;
    }
    for (int i = 1; i < count; ++i) {
        const QString name =
            QDir(folder).filePath(QStringLiteral("photo_%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
        if (!QFile::exists(name) &&
            ::link(QFile::encodeName(first).constData(), QFile::encodeName(name).constData()) != 0)
            return false;
    }
    return true;
}

bool waitUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > kTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, kTickMs);
    }
    return true;
}

bool visibleThumbnailsLoaded(const Filmstrip& panel) {
    const QListView* strip = panel.collectionView();
    const QList<FolderPhoto*>& files = panel.folderPhotos()->imageFiles();
    for (int row = 0; row < files.size(); ++row) {
        const QRect cell = strip->visualRect(strip->model()->index(row, 0));
        if (cell.intersects(strip->viewport()->rect()) && files.at(row)->previewImage().isNull() &&
            !files.at(row)->previewFailed())
            return false;
    }
    return true;
}

double peakMemoryMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int count = 2000;
    int megapixels = 12;
    QString folder;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--count"))
            count = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--megapixels"))
            megapixels = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--folder"))
            folder = args[i + 1];
    }
    if (count < 1 || megapixels < 1)
        return 2;
    if (folder.isEmpty())
        folder = QStringLiteral("/tmp/tessivo-folder-bench-%1-%2").arg(count).arg(megapixels);
    if (!makeFolder(folder, count, megapixels)) {
        std::fprintf(stderr, "folder_bench: cannot make %s\n", qPrintable(folder));
        return 1;
    }

    Document document;
    CutoutRunner runner;
    EditorWindow window(document, runner);
    window.resize(1600, 1000);
    window.show();
    const QString edited = QDir(folder).filePath(
        QStringLiteral("photo_%1.jpg").arg(count / 2, 5, 10, QLatin1Char('0')));
    window.setCurrentURL(QUrl::fromLocalFile(edited));
    Filmstrip& panel = *window.filmstrip();
    // The window's own first layout and paint are not the filmstrip's doing.
    QElapsedTimer settle;
    settle.start();
    waitUntil([&] { return settle.elapsed() > 1000; });

    StallMeter meter;
    meter.clock.start();
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { meter.tick(); });
    ticker.start(kTickMs);
    QElapsedTimer clock;
    clock.start();
    meter.reset();

    panel.setIsOpenedFromHome(true);
    panel.openPath(QUrl::fromLocalFile(folder));
    const double requestMs = double(clock.nsecsElapsed()) / 1e6;
    if (!waitUntil([&] { return panel.collectionView()->model()->rowCount() == count; }))
        return 1;
    const double listedMs = double(clock.nsecsElapsed()) / 1e6;
    if (!waitUntil([&] { return panel.didSelectImage() && visibleThumbnailsLoaded(panel); }))
        return 1;
    const double visibleMs = double(clock.nsecsElapsed()) / 1e6;
    const StallMeter opening = meter;

    // Everything else, as when the user scrolls the whole strip.
    meter.reset();
    for (FolderPhoto* file : panel.folderPhotos()->imageFiles())
        file->requestPreviewImage();
    if (!waitUntil([] { return FolderPhoto::pendingPreviewLoads() == 0; }))
        return 1;
    const double allMs = double(clock.nsecsElapsed()) / 1e6;

    std::printf("folder: %s (%d JPEGs of %d MP)\n", qPrintable(folder), count, megapixels);
    std::printf("openPath returned after:          %8.1f ms\n", requestMs);
    std::printf("strip lists the folder after:     %8.1f ms\n", listedMs);
    std::printf("thumbnails on screen drawn after: %8.1f ms\n", visibleMs);
    opening.print("until then:");
    std::printf("all %d thumbnails loaded after:  %8.1f ms (%.1f per second)\n", count, allMs,
                count / ((allMs - visibleMs) / 1000.0));
    meter.print("while loading all:");
    std::printf("peak memory:                      %8.1f MB\n", peakMemoryMB());
    return 0;
}
