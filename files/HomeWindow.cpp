#include "HomeWindow.h"

#include "AboutWindow.h"
#include "BundledFiles.h"
#include "BundledImages.h"
#include "HomeBackground.h"
#include "HomeCard.h"
#include "HomeGrid.h"
#include "ImageRotated.h"
#include "LatestJob.h"
#include "ProductLinks.h"
#include "RecentPhotos.h"
#include "Translations.h"
#include <QtGlobal>

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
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
constexpr int kAboutLogoSize = 96;
constexpr int kCommandIconSize = 18;
constexpr int kPageTextWidth = 560;

struct TutorialStep {
    const char* title;
    const char* text;
};

constexpr TutorialStep kTutorialSteps[] = {
    {QT_TRID_NOOP("Hub_Tutorial_OpenTitle"), QT_TRID_NOOP("Hub_Tutorial_OpenText")},
    {QT_TRID_NOOP("Hub_Tutorial_PaintTitle"), QT_TRID_NOOP("Hub_Tutorial_PaintText")},
    {QT_TRID_NOOP("Hub_Tutorial_SaveTitle"), QT_TRID_NOOP("Hub_Tutorial_SaveText")},
};

QLabel* label(const QString& text, const char* objectName, QWidget* parent) {
    auto* result = new QLabel(text, parent);
    result->setObjectName(QLatin1String(objectName));
    return result;
}

QLabel* imageLabel(const char* imageName, int size, QWidget* parent) {
    auto* result = new QLabel(parent);
    result->setPixmap(bundledIcon(QLatin1String(imageName)).pixmap(QSize(size, size)));
    result->setFixedSize(size, size);
    return result;
}

QString folderOf(const QString& path) {
    return QFileInfo(path).path();
}

QString rgba(const QColor& color, int alpha) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(alpha);
}

} // namespace

HomeWindow::HomeWindow(SamplePhotos& samples, QWidget* parent)
    : QMainWindow(parent), _samples(samples) {
    setObjectName(kLayoutName);
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setupUi();
    if (const QList<QScreen*> screens = QGuiApplication::screens(); !screens.isEmpty())
        setGeometry(screens.constFirst()->availableGeometry());
    applyStyle();
    setupRecentView();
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
    _tabView->insertWidget(RecentFilesTab, makeRecentPage());
    _tabView->insertWidget(TutorialsTab, makeTutorialsPage());
    _tabView->insertWidget(HelpTab, makeHelpPage());
    content->addWidget(_tabView, 1);
    layout->addLayout(content, 1);
    setCentralWidget(background);
}

QWidget* HomeWindow::makeSidebar() {
    auto* sidebar = new QWidget(this);
    sidebar->setObjectName(QStringLiteral("homeSidebar"));
    sidebar->setAttribute(Qt::WA_StyledBackground);
    sidebar->setFixedWidth(kSidebarWidth);
    auto* layout = new QVBoxLayout(sidebar);
    layout->setContentsMargins(26, 30, 18, 22);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout();
    header->setSpacing(12);
    header->addWidget(imageLabel("tessivo", kLogoSize, sidebar));
    _titleField = label(qtTrId("YB_Home_Title"), "homeTitle", sidebar);
    header->addWidget(_titleField, 1);
    layout->addLayout(header);
    layout->addSpacing(10);
    auto* subtitle = label(qtTrId("Hub_Subtitle"), "homeSubtitle", sidebar);
    subtitle->setWordWrap(true);
    layout->addWidget(subtitle);
    layout->addSpacing(28);

    _openButton =
        new QPushButton(bundledIcon(QStringLiteral("hub_open")), qtTrId("Hub_Open"), sidebar);
    _openButton->setObjectName(QStringLiteral("homeOpen"));
    _openButton->setIconSize(QSize(20, 20));
    _openButton->setCursor(Qt::PointingHandCursor);
    connect(_openButton, &QPushButton::clicked, this, &HomeWindow::openAction);
    layout->addWidget(_openButton);
    layout->addStretch(1);

    auto* commands = new QVBoxLayout();
    commands->setSpacing(2);
    layout->addLayout(commands);
    // The web links lead the command column; the update check closes it.
    const auto link = [this](ProductLinks::Link target) {
        return [this, target] { ProductLinks::open(target, this); };
    };
    commands->addWidget(commandButton(qtTrId("Command_HomepageText"),
                                      QStringLiteral("hub_homepage"),
                                      link(ProductLinks::Homepage)));
    commands->addWidget(commandButton(qtTrId("Command_TechnicalSupportText"),
                                      QStringLiteral("hub_support"),
                                      link(ProductLinks::TechnicalSupport)));
    commands->addWidget(commandButton(qtTrId("Command_UserFeedbackText"),
                                      QStringLiteral("hub_feedback"),
                                      link(ProductLinks::Feedback)));
    _optionsButton = commandButton(qtTrId("Command_OptionsText"), QStringLiteral("hub_options"),
                                   [this] { optionsButtonPressed(); });
    commands->addWidget(_optionsButton);
    commands->addWidget(commandButton(qtTrId("Command_AboutText"), QStringLiteral("hub_about"),
                                      [this] { aboutButtonPressed(); }));
    commands->addWidget(commandButton(qtTrId("Command_CheckForUpdatesText"),
                                      QStringLiteral("hub_updates"), link(ProductLinks::Updates)));
    return sidebar;
}

QPushButton* HomeWindow::commandButton(const QString& title, const QString& imageName,
                                       std::function<void()> action) {
    auto* button = new QPushButton(bundledIcon(imageName), title);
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
    auto* group = new QButtonGroup(bar);
    const struct {
        Tab tab;
        QString title;
        void (HomeWindow::*action)();
    } tabs[] = {
        {RecentFilesTab, qtTrId("Hub_RecentFiles"), &HomeWindow::recentFilesButtonPressed},
        {TutorialsTab, qtTrId("Hub_Tutorials"), &HomeWindow::tutorialsButtonPressed},
        {HelpTab, qtTrId("Hub_About"), &HomeWindow::helpButtonPressed},
    };
    for (const auto& tab : tabs) {
        auto* button = new QPushButton(tab.title, bar);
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

QWidget* HomeWindow::makeRecentPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("homeScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _recentView = new HomeGrid(QSize(HomeCard::kCellWidth, HomeCard::kCellHeight), scroll);
    _recentView->setObjectName(QStringLiteral("homeGrid"));
    scroll->setWidget(_recentView);
    layout->addWidget(scroll, 1);
    _samplesCredit = label(qtTrId("Hub_SamplesCredit"), "homeCredit", page);
    _samplesCredit->setContentsMargins(HomeGrid::kMargin, 0, HomeGrid::kMargin, 4);
    layout->addWidget(_samplesCredit);
    return page;
}

QWidget* HomeWindow::makeTutorialsPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(HomeGrid::kMargin, 28, HomeGrid::kMargin, 0);
    layout->setSpacing(18);
    layout->addWidget(label(qtTrId("Hub_Tutorials_Heading"), "homeHeading", page));
    auto* steps = new QHBoxLayout();
    steps->setSpacing(HomeGrid::kSpacing);
    int number = 1;
    for (const TutorialStep& step : kTutorialSteps) {
        auto* card = new QFrame(page);
        card->setObjectName(QStringLiteral("homeStep"));
        card->setMaximumWidth(300);
        auto* cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(18, 18, 18, 20);
        cardLayout->setSpacing(10);
        auto* badge = label(QString::number(number++), "homeStepNumber", card);
        badge->setAlignment(Qt::AlignCenter);
        badge->setFixedSize(32, 32);
        cardLayout->addWidget(badge);
        cardLayout->addWidget(label(qtTrId(step.title), "homeStepTitle", card));
        auto* text = label(qtTrId(step.text), "homeStepText", card);
        text->setWordWrap(true);
        cardLayout->addWidget(text);
        cardLayout->addStretch(1);
        steps->addWidget(card, 1);
    }
    steps->addStretch(0);
    layout->addLayout(steps);
    layout->addStretch(1);
    return page;
}

QWidget* HomeWindow::makeHelpPage() {
    auto* page = new QWidget(this);
    // A fixed-width column between stretches, so that wrapped text gets the
    // height it needs (an aligned layout item would not ask for it).
    auto* column = new QWidget(page);
    column->setFixedWidth(kPageTextWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 40, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(imageLabel("tessivo", kAboutLogoSize, column), 0, Qt::AlignHCenter);
    const auto centered = [&](const QString& text, const char* objectName) {
        auto* item = label(text, objectName, column);
        item->setAlignment(Qt::AlignCenter);
        item->setWordWrap(true);
        layout->addWidget(item);
    };
    centered(qtTrId("YB_Home_Title"), "homeAboutName");
    centered(qtTrId("Version").arg(QCoreApplication::applicationVersion()), "homeAboutVersion");
    layout->addSpacing(8);
    centered(qtTrId("Hub_About_Text"), "homeAboutText");
    layout->addSpacing(8);
    centered(qtTrId("Hub_SamplesCredit"), "homeCredit");

    auto* row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(column);
    row->addStretch(1);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addLayout(row);
    pageLayout->addStretch(1);
    return page;
}

// ---- tabs

void HomeWindow::recentFilesButtonPressed() {
    selectTab(RecentFilesTab);
}
void HomeWindow::tutorialsButtonPressed() {
    selectTab(TutorialsTab);
}
void HomeWindow::helpButtonPressed() {
    selectTab(HelpTab);
}

void HomeWindow::selectTab(Tab tab) {
    _tabView->setCurrentIndex(tab);
    for (int i = 0; i < 3; ++i)
        _tabButtons[i]->setChecked(i == tab);
    if (tab == RecentFilesTab)
        refreshHoverState();
}

int HomeWindow::selectedTab() const {
    return _tabView->currentIndex();
}

// ---- recent images and samples

void HomeWindow::setupRecentView() {
    if (RecentPhotos::hasStoredList()) {
        _savedArray = RecentPhotos::storedList();
        const qsizetype before = _savedArray.size();
        _savedArray.removeIf([](const RecentPhoto& item) { return !QFileInfo::exists(item.path); });
        if (_savedArray.size() != before)
            RecentPhotos::store(_savedArray);
    }
    recentViewExamplesCheck();
}

void HomeWindow::recentViewExamplesCheck() {
    if (_savedArray.isEmpty()) {
        const QString examples = BundledFiles::examplesPath();
        for (const char* name : kSampleFileNames) {
            const QString path = QDir(examples).filePath(QLatin1String(name));
            if (examples.isEmpty() || !QFileInfo::exists(path))
                continue;
            const QImage preview =
                previewImageWithURL(QUrl::fromLocalFile(path), kThumbnailMaxPixelSize);
            _savedArray.append(RecentPhotos::recentImageItemWithImage(preview, path));
        }
        _samples.enable();
        RecentPhotos::store({});
    }
    reloadRecentView();
    _tabButtons[RecentFilesTab]->setText(_samples.enabled() ? qtTrId("Hub_Samples")
                                                            : qtTrId("Hub_RecentFiles"));
    _samplesCredit->setVisible(_samples.enabled());
    refreshHoverState();
}

QList<HomeCard*> HomeWindow::recentCells() const {
    QList<HomeCard*> cells;
    for (QWidget* cell : _recentView->cells())
        cells.append(static_cast<HomeCard*>(cell));
    return cells;
}

void HomeWindow::reloadRecentView() {
    // The old cells may be in the middle of reporting a click.
    for (HomeCard* cell : recentCells())
        cell->disconnect(this);
    QList<QWidget*> cells;
    for (int i = 0; i < _savedArray.size(); ++i) {
        const RecentPhoto& item = _savedArray[i];
        auto* cell = new HomeCard();
        cell->setupItemWithImage({}, item.name, folderOf(item.path), item.format, item.dimensions,
                                 item.size, item.date_taken);
        cell->setItemID(item.path);
        cell->setupTrackinAreaForIndex(i);
        if (_samples.enabled())
            cell->setToolTip(qtTrId("Hub_SamplesCredit"));
        connect(cell, &HomeCard::selected, this, &HomeWindow::didSelectItemAtIndex);
        connect(cell, &HomeCard::deleteButtonPressed, this,
                &HomeWindow::deleteButtonWasPressedForItemAtIndex);
        connect(cell, &HomeCard::hoverChanged, this, &HomeWindow::cellHoverChanged);
        cells.append(cell);
    }
    _hoveredCellIndex = -1;
    _recentView->setCells(cells);
    for (int i = 0; i < _savedArray.size(); ++i)
        dispatchImageWithImageItem(i);
}

void HomeWindow::deleteButtonWasPressedForItemAtIndex(int index) {
    if (_samples.enabled() || !RecentPhotos::hasStoredList())
        return;
    if (!RecentPhotos::storedList().isEmpty() && index >= 0 && index < _savedArray.size()) {
        _savedArray.removeAt(index);
        // An emptied list turns to the samples, which store the empty list.
        if (!_savedArray.isEmpty())
            RecentPhotos::store(_savedArray);
    }
    recentViewExamplesCheck();
}

void HomeWindow::didSelectItemAtIndex(int index) {
    if (index < 0 || index >= _savedArray.size())
        return;
    const QString path = _savedArray[index].path;
    QTimer::singleShot(kOpenDelay, this, [this, path] { emit openRequested(path); });
}

// ---- hover

void HomeWindow::cellHoverChanged(int index, bool entered) {
    _hoveredCellIndex = entered ? index : -1;
    if (selectedTab() == RecentFilesTab)
        refreshHoverState();
}

void HomeWindow::refreshHoverState() {
    for (HomeCard* cell : recentCells())
        cell->setHoverState(cell->index() == _hoveredCellIndex, !_samples.enabled());
}

// ---- thumbnails

void HomeWindow::dispatchImageWithImageItem(int index) {
    const QString path = _savedArray[index].path;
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
            return loaded;
        },
        [this, path](const Thumbnail& loaded) {
            thumbnailDidLoad(path, loaded.thumbnail, loaded.imageProperties);
        });
}

void HomeWindow::thumbnailDidLoad(const QString& path, const QImage& image,
                                  const QVariantMap& properties) {
    const Thumbnail loaded{image, properties};
    if (!image.isNull() && !properties.isEmpty())
        _thumbCache.insert(path, new Thumbnail(loaded));
    fillCells(path, loaded);
}

void HomeWindow::fillCells(const QString& path, const Thumbnail& thumbnail) {
    const QString dimensions = RecentPhoto::dimensionsWithImage({}, thumbnail.imageProperties);
    for (RecentPhoto& item : _savedArray) {
        // Kept in memory; the store learns it at its next write.
        if (item.path == path && !dimensions.isEmpty())
            item.dimensions = dimensions;
    }
    const QString depth =
        thumbnail.imageProperties.value(QLatin1String(kImagePropertyDepth)).toString();
    for (HomeCard* cell : recentCells()) {
        if (cell->itemID() != path)
            continue;
        const RecentPhoto& item = _savedArray[cell->index()];
        cell->setupItemWithImage(thumbnail.thumbnail, item.name, folderOf(item.path), depth,
                                 item.dimensions, item.size, item.date_taken);
    }
}

// ---- commands

void HomeWindow::openAction() {
    emit openRequested(QString());
}

void HomeWindow::optionsButtonPressed() {
    if (_optionsWindow)
        closeOptionsWindow(_optionsWindow);
    OptionsWindow* options = new OptionsWindow(this);
    _optionsWindow = options;
    // OK and Cancel both close it.
    connect(options, &QDialog::finished, this, [this, options] { closeOptionsWindow(options); });
    options->show();
}

void HomeWindow::closeOptionsWindow(OptionsWindow* window) {
    window->disconnect(this);
    window->hide();
    // It may be in the middle of reporting the button press.
    window->deleteLater();
    if (window == _optionsWindow)
        _optionsWindow.clear();
}

void HomeWindow::aboutButtonPressed() {
    AboutWindow::defaultController().showWindow();
}

void HomeWindow::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

// ---- styling

void HomeWindow::applyStyle() {
    const QColor accent = palette().color(QPalette::Highlight);
    setStyleSheet(
        QStringLiteral(
            "#homeBackground { background: #1b1b1b; }"
            "#homeSidebar { background: rgba(16, 16, 16, 190);"
            "  border-right: 1px solid rgba(255, 255, 255, 20); }"
            "#homeTitle { color: white; font-size: 26px; font-weight: 300; }"
            "#homeSubtitle { color: #a6a6a6; font-size: 12px; }"
            "#homeOpen { background: %1; color: white; font-size: 15px; font-weight: 600;"
            "  border: none; border-radius: 6px; padding: 11px 16px; }"
            "#homeOpen:hover { background: %2; }"
            "#homeOpen:pressed { background: %3; color: %4; }"
            "#homeCommand { color: #cfcfcf; background: transparent; border: none;"
            "  text-align: left; padding: 7px 10px; border-radius: 5px; font-size: 13px; }"
            "#homeCommand:hover { color: white; background: %5; }"
            "#homeTabBar { border-bottom: 1px solid rgba(255, 255, 255, 26); }"
            "#homeTab { color: white; background: transparent; border: none;"
            "  border-bottom: 2px solid transparent; padding: 14px 16px 11px 16px;"
            "  font-size: 14px; font-weight: 600; }"
            "#homeTab:checked { color: %4; border-bottom: 2px solid %4; }"
            "#homeScroll, #homeGrid { background: transparent; }"
            "#homeCredit { color: #8c8c8c; font-size: 11px; }"
            "#homeHeading { color: white; font-size: 18px; font-weight: 600; }"
            "#homeStep { background: rgba(34, 34, 34, 225); border: 1px solid #3a3a3a;"
            "  border-radius: 8px; }"
            "#homeStepNumber { color: %4; border: 2px solid %4; border-radius: 16px;"
            "  font-weight: 700; font-size: 14px; }"
            "#homeStepTitle { color: white; font-size: 14px; font-weight: 600; }"
            "#homeStepText { color: #bdbdbd; font-size: 12px; }"
            "#homeAboutName { color: white; font-size: 24px; font-weight: 300; }"
            "#homeAboutVersion { color: #9a9a9a; }"
            "#homeAboutText { color: #cfcfcf; font-size: 13px; }")
            .arg(accent.name(), accent.lighter(112).name(), accent.darker(118).name(),
                 kSelectedColor.name(), rgba(accent, 46)));
}

} // namespace tessivo
