/*
 * Runs the hub window: a sidebar of commands beside a stack of pages for recent photos, samples,
 * tutorials and the about text. The recent list in memory is the source for the first grid, whose
 * cells are numbered like its entries and rebuilt when an entry is removed. When the list is empty
 * the samples take its place, and the shared samples object's enabled state then decides titles,
 * credit and whether entries can be deleted. Previews load in the background and find their cells
 * by path. The window opens no photo itself but emits openRequested.
 */
#include "HomeWindow.h"

#include "AboutWindow.h"
#include "BundledFiles.h"
#include "BundledImages.h"
#include "HomeBackground.h"
#include "HomeCard.h"
#include "HomeGrid.h"
#include "HomePages.h"
#include "ImageRotated.h"
#include "LatestJob.h"
#include "ProductLinks.h"
#include "RecentPhotos.h"
#include "Shortcuts.h"
#include "Translations.h"
#include <QtGlobal>

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace tessivo {

namespace {

constexpr int kLogoSize = 44;
constexpr int kCommandIconSize = 18;

// Works on the text of the path alone: "/photos/trip/a.jpg" gives "/photos/trip", and a bare file
// name gives ".".
QString folderOf(const QString& path) {
    return QFileInfo(path).path();
}

} // namespace

HomeWindow::HomeWindow(SamplePhotos& samples, QWidget* parent)
    : QMainWindow(parent), _samples(samples) {
    setObjectName(kLayoutName);
    setWindowTitle(QGuiApplication::applicationDisplayName());
    // The widgets have to exist before the photos load, because loading fills the grids, renames
    // the first tab and shows or hides the credit.
    setupUi();
    // The screen list can be empty, and then the window keeps its default geometry.
    if (const QList<QScreen*> screens = QGuiApplication::screens(); !screens.isEmpty())
        setGeometry(screens.constFirst()->availableGeometry());
    applyStyle();
    loadRecentPhotos();
    selectTab(RecentFilesTab);
}

HomeWindow::~HomeWindow() = default;

// ---- building the window

void HomeWindow::setupUi() {
    auto* background = new HomeBackground(kBackgroundImageName, kBackgroundOpacity, this);
    background->setObjectName(QStringLiteral("homeBackground"));
    auto* layout = new QHBoxLayout(background);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeSidebar());

    auto* content = new QVBoxLayout();
    content->setContentsMargins(24, 12, 24, 12);
    content->setSpacing(0);
    content->addWidget(makeTabBar());
    _tabView = new QStackedWidget(background);
    // Each page has to sit at the index equal to its Tab value, since selectTab passes that value
    // to setCurrentIndex. An index past the end only appends, so the pages go in by ascending
    // value.
    _tabView->insertWidget(RecentFilesTab, makeRecentPage());
    _tabView->insertWidget(TutorialsTab, HomePages::tutorialsPage(this));
    _tabView->insertWidget(HelpTab, HomePages::aboutPage(this));
    _tabView->insertWidget(SamplesTab, makeSamplesPage());
    content->addWidget(_tabView, 1);
    layout->addLayout(content, 1);
    setCentralWidget(background);
}

QWidget* HomeWindow::makeSidebar() {
    auto* sidebar = new QWidget(this);
    sidebar->setObjectName(QStringLiteral("homeSidebar"));
    // Lets a plain widget draw the background and border that the style sheet gives it.
    sidebar->setAttribute(Qt::WA_StyledBackground);
    sidebar->setFixedWidth(kSidebarWidth);
    auto* layout = new QVBoxLayout(sidebar);
    layout->setContentsMargins(26, 30, 18, 22);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout();
    header->setSpacing(12);
    header->addWidget(HomePages::imageLabel("tessivo", kLogoSize, sidebar));
    _titleField = HomePages::label(qtTrId("YB_Home_Title"), "homeTitle", sidebar);
    header->addWidget(_titleField, 1);
    layout->addLayout(header);
    layout->addSpacing(10);
    auto* subtitle = HomePages::label(qtTrId("Hub_Subtitle"), "homeSubtitle", sidebar);
    subtitle->setWordWrap(true);
    layout->addWidget(subtitle);
    layout->addSpacing(28);

    _openButton =
        new QPushButton(bundledIcon(QStringLiteral("hub_open")), qtTrId("Hub_Open"), sidebar);
    _openButton->setObjectName(QStringLiteral("homeOpen"));
    _openButton->setIconSize(QSize(20, 20));
    _openButton->setCursor(Qt::PointingHandCursor);
    _openButton->setToolTip(Shortcuts::withKey(qtTrId("Open_Tooltip"), Shortcut::Open));
    connect(_openButton, &QPushButton::clicked, this, &HomeWindow::openAction);
    layout->addWidget(_openButton);
    // Takes the free height, which keeps the commands at the bottom of the sidebar.
    layout->addStretch(1);

    auto* commands = new QVBoxLayout();
    commands->setSpacing(2);
    layout->addLayout(commands);
    // The web links lead the command column; the update check closes it.
    const auto link = [this](ProductLinks::Link target) {
        // The inner lambda keeps its own copy of the target, because it runs on a click, long
        // after makeSidebar has returned.
        return [this, target] { ProductLinks::open(target, this); };
    };
    commands->addWidget(commandButton("Command_HomepageText", "Hub_Website_Tooltip",
                                      QStringLiteral("hub_homepage"),
                                      link(ProductLinks::Homepage)));
    commands->addWidget(commandButton("Command_TechnicalSupportText", "Hub_Support_Tooltip",
                                      QStringLiteral("hub_support"),
                                      link(ProductLinks::TechnicalSupport)));
    commands->addWidget(commandButton("Command_UserFeedbackText", "Hub_Feedback_Tooltip",
                                      QStringLiteral("hub_feedback"),
                                      link(ProductLinks::Feedback)));
    _optionsButton = commandButton("Command_OptionsText", "Hub_Options_Tooltip",
                                   QStringLiteral("hub_options"), [this] { showOptions(); });
    commands->addWidget(_optionsButton);
    commands->addWidget(commandButton("Command_AboutText", "Hub_About_Tooltip",
                                      QStringLiteral("hub_about"), [this] { showAbout(); }));
    commands->addWidget(commandButton("Command_CheckForUpdatesText", "Hub_Updates_Tooltip",
                                      QStringLiteral("hub_updates"), link(ProductLinks::Updates)));
    return sidebar;
}

// Makes one sidebar command from two translation ids, an icon name and the action to run on a
// click. The button has no parent yet; adding it to the command column, which already belongs to
// the sidebar's layout, gives it one. The window is the connection's context, so the action cannot
// run once the window is gone.
QPushButton* HomeWindow::commandButton(const char* titleId, const char* tooltipId,
                                       const QString& imageName, std::function<void()> action) {
    auto* button = new QPushButton(bundledIcon(imageName), qtTrId(titleId));
    button->setToolTip(qtTrId(tooltipId));
    button->setObjectName(QStringLiteral("homeCommand"));
    button->setIconSize(QSize(kCommandIconSize, kCommandIconSize));
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    return button;
}

QWidget* HomeWindow::makeTabBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("homeTabBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // The group is exclusive by default, so a click on one tab unchecks the others.
    auto* group = new QButtonGroup(bar);
    // The rows set the order on screen, which is independent of the Tab values: the samples button
    // comes second although its page is inserted last. _tabButtons is indexed by Tab value, not by
    // position.
    const struct {
        Tab tab;
        QString title;
        QString tooltip;
        void (HomeWindow::*action)();
    } tabs[] = {
        {RecentFilesTab, qtTrId("Hub_RecentFiles"), qtTrId("Hub_RecentFiles_Tooltip"),
         &HomeWindow::showRecentFiles},
        {SamplesTab, qtTrId("Hub_Samples"), qtTrId("Hub_Samples_Tooltip"),
         &HomeWindow::showSamples},
        {TutorialsTab, qtTrId("Hub_Tutorials"), qtTrId("Hub_Tutorials_Tooltip"),
         &HomeWindow::showTutorials},
        {HelpTab, qtTrId("Hub_About"), qtTrId("Hub_AboutTab_Tooltip"), &HomeWindow::showHelp},
    };
    for (const auto& tab : tabs) {
        auto* button = new QPushButton(tab.title, bar);
        button->setToolTip(tab.tooltip);
        button->setObjectName(QStringLiteral("homeTab"));
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        group->addButton(button);
        connect(button, &QPushButton::clicked, this, tab.action);
        layout->addWidget(button);
        _tabButtons[tab.tab] = button;
    }
    layout->addStretch(1);
    return bar;
}

// Wraps a grid in a vertically scrolling page, with the credit line fixed below the scrolled area.
// `credit` may be null, and the page then holds the grid alone.
QWidget* HomeWindow::makeGridPage(HomeGrid* grid, QLabel* credit) {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("homeScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The grid takes on the viewport's width, so a resize reflows its columns and the extra rows
    // scroll vertically.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setObjectName(QStringLiteral("homeGrid"));
    // The scroll area takes ownership of the grid, which was created without a parent.
    scroll->setWidget(grid);
    layout->addWidget(scroll, 1);
    if (credit) {
        credit->setContentsMargins(HomeGrid::kMargin, 0, HomeGrid::kMargin, 4);
        layout->addWidget(credit);
    }
    return page;
}

QWidget* HomeWindow::makeRecentPage() {
    _recentView = new HomeGrid(QSize(HomeCard::kCellWidth, HomeCard::kCellHeight));
    // Kept in a member because showSamplesWhenEmpty hides it while real recent photos are shown.
    // The samples page has its own label, which stays visible.
    _samplesCredit = HomePages::label(qtTrId("Hub_SamplesCredit"), "homeCredit", this);
    return makeGridPage(_recentView, _samplesCredit);
}

QWidget* HomeWindow::makeSamplesPage() {
    _samplesView = new HomeGrid(QSize(HomeCard::kCellWidth, HomeCard::kCellHeight));
    return makeGridPage(_samplesView,
                        HomePages::label(qtTrId("Hub_SamplesCredit"), "homeCredit", this));
}

// ---- tabs

void HomeWindow::showRecentFiles() {
    selectTab(RecentFilesTab);
}
void HomeWindow::showTutorials() {
    selectTab(TutorialsTab);
}
void HomeWindow::showHelp() {
    selectTab(HelpTab);
}
void HomeWindow::showSamples() {
    selectTab(SamplesTab);
}

// Switches the page and the checked button together, so it serves calls from code as well as
// clicks.
void HomeWindow::selectTab(Tab tab) {
    _tabView->setCurrentIndex(tab);
    // An exclusive group refuses to uncheck its checked button, so the old tab is cleared only
    // when the loop checks the new one.
    for (int i = 0; i < TabCount; ++i)
        _tabButtons[i]->setChecked(i == tab);
    // Hover changes on other tabs are recorded but not drawn, so the cells catch up here.
    if (tab == RecentFilesTab)
        refreshHoverState();
}

int HomeWindow::selectedTab() const {
    return _tabView->currentIndex();
}

// ---- recent images and samples

void HomeWindow::loadRecentPhotos() {
    // Entries whose file no longer exists are dropped, and the list is written back only when its
    // length changed: 5 stored entries with 2 files missing store 3. Without a stored list the
    // photos in memory stay as they are, which at construction means none.
    if (RecentPhotos::hasStoredList()) {
        _recentPhotos = RecentPhotos::storedList();
        const qsizetype before = _recentPhotos.size();
        _recentPhotos.removeIf(
            [](const RecentPhoto& item) { return !QFileInfo::exists(item.path); });
        if (_recentPhotos.size() != before)
            RecentPhotos::store(_recentPhotos);
    }
    showSamplesWhenEmpty();
}

// Builds an entry for each sample that exists on disk, decoding its preview before returning.
// `previews` is optional; when given, it grows in step with the result, so preview i belongs to
// entry i even if a sample was skipped.
QList<RecentPhoto> HomeWindow::sampleItems(QList<QImage>* previews) const {
    QList<RecentPhoto> items;
    const QString examples = BundledFiles::examplesPath();
    for (const char* name : kSampleFileNames) {
        const QString path = QDir(examples).filePath(QLatin1String(name));
        // An empty folder path would make QDir look in the working directory, so it counts as no
        // samples.
        if (examples.isEmpty() || !QFileInfo::exists(path))
            continue;
        const QImage preview =
            previewImageWithURL(QUrl::fromLocalFile(path), kThumbnailMaxPixelSize);
        items.append(RecentPhotos::recentImageItemWithImage(preview, path));
        if (previews)
            previews->append(preview);
    }
    return items;
}

// Runs after each load and removal, also when the list is not empty, to bring the grid, the tab
// titles and the credit in line with it. The samples have to be enabled before fillRecentView,
// which reads that state for the tooltips.
void HomeWindow::showSamplesWhenEmpty() {
    if (_recentPhotos.isEmpty()) {
        _recentPhotos = sampleItems();
        _samples.enable();
        // The samples stay in memory only; storing an empty list keeps them from being saved as
        // recent photos.
        RecentPhotos::store({});
    }
    fillRecentView();
    _tabButtons[RecentFilesTab]->setText(_samples.enabled() ? qtTrId("Hub_Samples")
                                                            : qtTrId("Hub_RecentFiles"));
    _samplesCredit->setVisible(_samples.enabled());
    // The first tab shows the samples itself while there is nothing recent.
    _tabButtons[SamplesTab]->setVisible(!_samples.enabled());
    // The samples button has just been hidden, so a window showing that page moves to the first
    // tab, which now holds the samples.
    if (_samples.enabled() && selectedTab() == SamplesTab)
        selectTab(RecentFilesTab);
    // The samples page is filled on first need, and later calls find its cells in place and skip
    // decoding the previews again.
    if (!_samples.enabled() && _samplesView->cells().isEmpty())
        fillSamplesView();
    refreshHoverState();
}

void HomeWindow::fillSamplesView() {
    QList<QImage> previews;
    const QList<RecentPhoto> items = sampleItems(&previews);
    QList<QWidget*> cells;
    for (const RecentPhoto& item : items) {
        auto* cell = new HomeCard();
        // The cell is appended at the end of the pass, so until then cells.size() is this entry's
        // index: the third entry reads previews[2] and gets index 2.
        cell->setupItemWithImage(
            previews[cells.size()], item.name, folderOf(item.path), item.format, item.dimensions,
            item.size, RecentPhoto::shownDate(RecentPhoto::fileDate(QFileInfo(item.path))));
        cell->setItemID(item.path);
        cell->setIndex(int(cells.size()));
        cell->setToolTip(qtTrId("Hub_SamplesCredit"));
        // Takes the path instead of the reported index, because these cells are not numbered after
        // _recentPhotos.
        connect(cell, &HomeCard::selected, this, [this, path = item.path] {
            QTimer::singleShot(kOpenDelay, this, [this, path] { emit openRequested(path); });
        });
        cells.append(cell);
    }
    _samplesView->setCells(cells);
}

// The cast is unchecked and holds because fillSamplesView puts only HomeCards into this grid.
QList<HomeCard*> HomeWindow::sampleCells() const {
    QList<HomeCard*> cells;
    for (QWidget* cell : _samplesView->cells())
        cells.append(static_cast<HomeCard*>(cell));
    return cells;
}

// Relies on fillRecentView adding only HomeCards, as the cast is unchecked.
QList<HomeCard*> HomeWindow::recentCells() const {
    QList<HomeCard*> cells;
    for (QWidget* cell : _recentView->cells())
        cells.append(static_cast<HomeCard*>(cell));
    return cells;
}

// Makes one cell per entry with cell i showing entry i, so a reported index can be used on
// _recentPhotos directly. The cells start without an image and get it from loadThumbnail.
void HomeWindow::fillRecentView() {
    // The old cells may be in the middle of reporting a click.
    for (HomeCard* cell : recentCells())
        cell->disconnect(this);
    QList<QWidget*> cells;
    for (int i = 0; i < _recentPhotos.size(); ++i) {
        const RecentPhoto& item = _recentPhotos[i];
        auto* cell = new HomeCard();
        cell->setupItemWithImage({}, item.name, folderOf(item.path), item.format, item.dimensions,
                                 item.size, item.date_taken);
        cell->setItemID(item.path);
        cell->setIndex(i);
        if (_samples.enabled())
            cell->setToolTip(qtTrId("Hub_SamplesCredit"));
        connect(cell, &HomeCard::selected, this, &HomeWindow::openRecentPhoto);
        connect(cell, &HomeCard::deleteButtonPressed, this, &HomeWindow::removeRecentPhoto);
        connect(cell, &HomeCard::hoverChanged, this, &HomeWindow::cellHoverChanged);
        cells.append(cell);
    }
    // The old number would mark whichever entry now has that index as hovered.
    _hoveredCellIndex = -1;
    _recentView->setCells(cells);
    // Has to follow setCells: a cached preview is filled in at once, and fillCells looks for its
    // cell in the grid.
    for (int i = 0; i < _recentPhotos.size(); ++i)
        loadThumbnail(i);
}

// Does nothing while the samples are shown, since they are not recent photos. Otherwise the grid
// is rebuilt and renumbered: removing index 1 of 3 turns the former index 2 into 1.
void HomeWindow::removeRecentPhoto(int index) {
    if (_samples.enabled() || !RecentPhotos::hasStoredList())
        return;
    // If the stored list is empty or the index is out of range, nothing is removed or written and
    // the cells are only rebuilt.
    if (!RecentPhotos::storedList().isEmpty() && index >= 0 && index < _recentPhotos.size()) {
        _recentPhotos.removeAt(index);
        // An emptied list turns to the samples, which store the empty list.
        if (!_recentPhotos.isEmpty())
            RecentPhotos::store(_recentPhotos);
    }
    showSamplesWhenEmpty();
}

void HomeWindow::openRecentPhoto(int index) {
    if (index < 0 || index >= _recentPhotos.size())
        return;
    // The path is copied now because the list may have changed by the time the delay is over. With
    // the window as context, the timer does not fire after it is destroyed.
    const QString path = _recentPhotos[index].path;
    QTimer::singleShot(kOpenDelay, this, [this, path] { emit openRequested(path); });
}

// ---- hover

void HomeWindow::cellHoverChanged(int index, bool entered) {
    // -1 stands for no hovered cell; the grid's cells are numbered from 0, so none matches it.
    _hoveredCellIndex = entered ? index : -1;
    if (selectedTab() == RecentFilesTab)
        refreshHoverState();
}

// Goes through the whole grid so that the cell left behind drops its hover state too. Deleting is
// offered only while real recent photos are shown.
void HomeWindow::refreshHoverState() {
    for (HomeCard* cell : recentCells())
        cell->setHoverState(cell->index() == _hoveredCellIndex, !_samples.enabled());
}

// ---- thumbnails

void HomeWindow::loadThumbnail(int index) {
    // Copied because the result arrives later, when the index may belong to another entry.
    const QString path = _recentPhotos[index].path;
    // The cache keeps ownership of the entry, which is only borrowed for the call to fillCells.
    if (const Thumbnail* cached = _thumbCache.object(path)) {
        fillCells(path, *cached);
        return;
    }
    // The worker sees only values; a window gone by then hears nothing.
    runInBackground(
        this,
        [path] {
            Thumbnail loaded;
            loaded.thumbnail = previewImageWithURL(QUrl::fromLocalFile(path),
                                                   kThumbnailMaxPixelSize, &loaded.imageProperties);
            // The date is read along with the preview, which leaves fillCells only the formatting.
            loaded.fileDate = RecentPhoto::fileDate(QFileInfo(path));
            return loaded;
        },
        [this, path](const Thumbnail& loaded) { thumbnailDidLoad(path, loaded); });
}

void HomeWindow::thumbnailDidLoad(const QString& path, const Thumbnail& loaded) {
    // Only a result with both an image and properties is cached. An incomplete one still reaches
    // the cells, but the file is read again when the grid is next filled.
    if (!loaded.thumbnail.isNull() && !loaded.imageProperties.isEmpty())
        _thumbCache.insert(path, new Thumbnail(loaded));
    fillCells(path, loaded);
}

// Updates the entries first and the cells second, because the cells take their dimensions from the
// entries. Matching is by path, so a result for an entry removed in the meantime finds no cell and
// changes nothing.
void HomeWindow::fillCells(const QString& path, const Thumbnail& thumbnail) {
    const QString dimensions = RecentPhoto::dimensionsWithImage({}, thumbnail.imageProperties);
    for (RecentPhoto& item : _recentPhotos) {
        // Kept in memory; the store learns it at its next write.
        if (item.path == path && !dimensions.isEmpty())
            item.dimensions = dimensions;
    }
    // A missing depth gives an empty string, which then replaces the entry's format in the cell.
    const QString depth =
        thumbnail.imageProperties.value(QLatin1String(kImagePropertyDepth)).toString();
    for (HomeCard* cell : recentCells()) {
        if (cell->itemID() != path)
            continue;
        // The index is valid because the cells are rebuilt in the same call that changes the list,
        // before a pending result can arrive.
        const RecentPhoto& item = _recentPhotos[cell->index()];
        // The file's own date is preferred; the entry's date serves when the file gave none.
        const QString date = thumbnail.fileDate.isValid()
                                 ? RecentPhoto::shownDate(thumbnail.fileDate)
                                 : item.date_taken;
        cell->setupItemWithImage(thumbnail.thumbnail, item.name, folderOf(item.path), depth,
                                 item.dimensions, item.size, date);
    }
}

// ---- commands

void HomeWindow::openAction() {
    // The empty path tells the receiver that no particular photo was chosen.
    emit openRequested(QString());
}

void HomeWindow::showOptions() {
    // Keeps one options window at a time: an open one is closed before its replacement is made.
    if (_optionsWindow)
        closeOptionsWindow(_optionsWindow);
    OptionsWindow* options = new OptionsWindow(this);
    _optionsWindow = options;
    // OK and Cancel both close it.
    connect(options, &QDialog::finished, this, [this, options] { closeOptionsWindow(options); });
    options->show();
}

// Disconnects first, so that hiding or deleting the window cannot call back into here through its
// finished signal.
void HomeWindow::closeOptionsWindow(OptionsWindow* window) {
    window->disconnect(this);
    window->hide();
    // It may be in the middle of reporting the button press.
    window->deleteLater();
    // The pointer is cleared only for the window it refers to, so closing another one would leave
    // it alone.
    if (window == _optionsWindow)
        _optionsWindow.clear();
}

void HomeWindow::showAbout() {
    AboutWindow::defaultController().showWindow();
}

void HomeWindow::closeEvent(QCloseEvent* event) {
    // The base class handles the event first, so that closed() is emitted only for a close that
    // was accepted.
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

// ---- styling

void HomeWindow::applyStyle() {
    // Set on the window, the sheet reaches its child widgets too. The accent is the palette's
    // highlight colour at the time of the call, so a later palette change needs another call.
    setStyleSheet(HomePages::styleSheet(palette().color(QPalette::Highlight), kSelectedColor));
}

} // namespace tessivo
