#pragma once

#include "OptionsWindow.h"
#include "RecentPhoto.h"
#include "SamplePhotos.h"

#include <QCache>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace tessivo {

class HomeGrid;
class HomeCard;

// The window shown at start and whenever the user leaves the editor: Open,
// the recently opened images (or the two sample photos while there are
// none), a short how-to, an about page and the command buttons.
class HomeWindow : public QMainWindow {
    Q_OBJECT
public:
    static inline const QString kLayoutName = QStringLiteral("HomeWindow");
    static inline const QString kBackgroundImageName = QStringLiteral("home_background");
    static constexpr const char* kSampleFileNames[] = {"Photo_1.jpg", "Photo_2.jpg"};
    static constexpr QColor kSelectedColor = QColor(76, 185, 212);
    static constexpr double kBackgroundOpacity = 0.4;
    static constexpr int kThumbnailMaxPixelSize = 500;
    static constexpr int kThumbnailCacheCount = 8;
    static constexpr std::chrono::milliseconds kOpenDelay{100};
    static constexpr int kSidebarWidth = 270;

    // The samples have a tab of their own while the recent photos fill the first.
    enum Tab { RecentFilesTab = 0, TutorialsTab = 1, HelpTab = 2, SamplesTab = 3, TabCount };

    // True while the grid shows the bundled samples instead of recent files:
    // nothing is recorded and nothing can be deleted then. Process-wide.
    bool samplesEnabled() const { return _samples.enabled(); }

    // `samples` says whether the samples show; it outlives the window.
    explicit HomeWindow(SamplePhotos& samples, QWidget* parent = nullptr);
    ~HomeWindow() override;

    void openAction();
    void showRecentFiles();
    void showTutorials();
    void showHelp();
    void showSamples();
    void showOptions();
    void showAbout();
    void removeRecentPhoto(int index);
    // A recent or sample cell was chosen: opened a moment later, once the
    // click has finished.
    void openRecentPhoto(int index);
    void windowDidResize() {}

    const QList<RecentPhoto>& recentPhotos() const { return _recentPhotos; }
    QList<HomeCard*> recentCells() const;
    // The cells of the samples tab.
    QList<HomeCard*> sampleCells() const;
    int selectedTab() const;
    QPushButton* tabButton(Tab tab) const { return _tabButtons[tab]; }
    QPushButton* openButton() const { return _openButton; }
    QPushButton* optionsButton() const { return _optionsButton; }
    OptionsWindow* optionsWindow() const { return _optionsWindow; }

signals:
    // An empty path asks for the Open panel; otherwise the file to open.
    void openRequested(const QString& path);
    // The user closed the window.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The accent is the palette's highlight: the Open button and the hovered commands.
    void applyStyle();
    QPushButton* commandButton(const char* titleId, const char* tooltipId, const QString& imageName,
                               std::function<void()> action);
    struct Thumbnail {
        QImage thumbnail;
        QVariantMap imageProperties;
        // Read with the thumbnail: the stored date is ambiguous.
        QDateTime fileDate;
    };

    void setupUi();
    QWidget* makeSidebar();
    QWidget* makeTabBar();
    QWidget* makeRecentPage();
    QWidget* makeSamplesPage();
    // A scrolled page holding `grid`, with the samples' credit below it when given.
    QWidget* makeGridPage(HomeGrid* grid, QLabel* credit);
    // The bundled samples, with their previews when asked for.
    QList<RecentPhoto> sampleItems(QList<QImage>* previews = nullptr) const;
    void fillSamplesView();
    void selectTab(Tab tab);

    void loadRecentPhotos();
    void showSamplesWhenEmpty();
    void fillRecentView();
    void refreshHoverState();
    void cellHoverChanged(int index, bool entered);
    void loadThumbnail(int index);
    void thumbnailDidLoad(const QString& path, const Thumbnail& loaded);
    void fillCells(const QString& path, const Thumbnail& thumbnail);

    void closeOptionsWindow(OptionsWindow* window);

    QList<RecentPhoto> _recentPhotos;
    QCache<QString, Thumbnail> _thumbCache{kThumbnailCacheCount};
    int _hoveredCellIndex = -1;
    QPointer<OptionsWindow> _optionsWindow;

    QLabel* _titleField = nullptr;
    QPushButton* _openButton = nullptr;
    QPushButton* _tabButtons[TabCount] = {};
    QStackedWidget* _tabView = nullptr;
    HomeGrid* _recentView = nullptr;
    HomeGrid* _samplesView = nullptr;
    QLabel* _samplesCredit = nullptr;
    SamplePhotos& _samples;
    QPushButton* _optionsButton = nullptr;
};

} // namespace tessivo
