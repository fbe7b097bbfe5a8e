#include "Filmstrip.h"

#include "Alert.h"
#include "BundledFiles.h"
#include "EditorWindow.h"
#include "FilePanels.h"
#include "FilmstripItemDelegate.h"
#include "FilmstripModel.h"
#include "FolderHistory.h"
#include "FolderPhoto.h"
#include "FolderPhotos.h"
#include "PathBar.h"
#include "SamplePhotos.h"
#include "Translations.h"
#include <QtGlobal>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessivo {

namespace {

constexpr int kToolbarHeight = 30;
constexpr int kMargin = 4;
constexpr int kImageButtonWidth = 28;
const QString kStarFilled = QStringLiteral("★");
const QString kStarEmpty = QStringLiteral("☆");

} // namespace

Filmstrip::Filmstrip(EditorWindow& window, QWidget* parent)
    : QWidget(parent), _window(window), _history(new FolderHistory(this)) {
    setupUi();
    connectActions();
    setTooltips();
    samplesEnabledCheck();
    enableImageButtons(-1);
    _previousFolderButton->setEnabled(false);
    _nextFolderButton->setEnabled(false);
}

Filmstrip::~Filmstrip() {
    if (_folderPhotos) {
        _folderPhotos->stopFileTreeScan();
        _folderPhotos->stopWatchingFolder();
    }
}

FolderPhotos* Filmstrip::folderPhotos() const {
    return _folderPhotos;
}

QUrl Filmstrip::currentURL() const {
    return _history->current();
}

QToolButton* Filmstrip::makeButton(const QString& glyph, const char* tooltipKey) {
    auto* button = new QToolButton(this);
    button->setText(glyph);
    button->setAutoRaise(true);
    button->setToolTip(qtTrId(tooltipKey));
    return button;
}

void Filmstrip::setupUi() {
    setObjectName(QStringLiteral("filmstrip"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(kMargin);

    auto* toolbar = new QHBoxLayout;
    _browseButton = makeButton(QStringLiteral("…"), QT_TRID_NOOP("Lister_Browse"));
    _previousFolderButton = makeButton(QStringLiteral("←"), QT_TRID_NOOP("Go_Back_Folder_Tooltip"));
    _nextFolderButton = makeButton(QStringLiteral("→"), QT_TRID_NOOP("Go_Forward_Folder_Tooltip"));
    _goUpFolderButton = makeButton(QStringLiteral("↑"), QT_TRID_NOOP("Go_To_Folder_Tooltip"));
    _filePathControl = new PathBar(this);
    _favoritesButton = makeButton(kStarEmpty, QT_TRID_NOOP("Add_Favorites_Tooltip"));
    _showFavoritesButton = new QComboBox(this);
    _showFavoritesButton->setToolTip(qtTrId("Favorites_Tooltip"));
    _showFavoritesButton->setMinimumContentsLength(16);
    _showFavoritesButton->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _refreshButton = makeButton(QStringLiteral("⟳"), QT_TRID_NOOP("Refresh_Tooltip"));
    _openButton = makeButton(QStringLiteral("⏏"), QT_TRID_NOOP("Open_Tooltip"));
    for (QWidget* control : std::initializer_list<QWidget*>{_browseButton, _previousFolderButton,
                                                            _nextFolderButton, _goUpFolderButton})
        toolbar->addWidget(control);
    toolbar->addWidget(_filePathControl, 1);
    for (QWidget* control : std::initializer_list<QWidget*>{_favoritesButton, _showFavoritesButton,
                                                            _refreshButton, _openButton})
        toolbar->addWidget(control);
    auto* toolbarWidget = new QWidget(this);
    toolbarWidget->setFixedHeight(kToolbarHeight);
    toolbar->setContentsMargins(0, 0, 0, 0);
    toolbarWidget->setLayout(toolbar);
    column->addWidget(toolbarWidget);

    _folderMessageLabel = new QLabel(this);
    _folderMessageLabel->setAlignment(Qt::AlignCenter);
    _folderMessageLabel->hide();
    column->addWidget(_folderMessageLabel);

    auto* strip = new QHBoxLayout;
    _previousImageButton = makeButton(QStringLiteral("◀"), QT_TRID_NOOP("Previous_Image_Tooltip"));
    _nextImageButton = makeButton(QStringLiteral("▶"), QT_TRID_NOOP("Next_Image_Tooltip"));
    for (QToolButton* button : {_previousImageButton, _nextImageButton})
        button->setFixedWidth(kImageButtonWidth);
    _collectionView = new QListView(this);
    _collectionView->setFlow(QListView::LeftToRight);
    _collectionView->setWrapping(false);
    // One size for every row: the strip never asks thousands of rows for theirs.
    _collectionView->setUniformItemSizes(true);
    _collectionView->setLayoutMode(QListView::Batched);
    _collectionView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Re-marking the edited photo as files arrive must not pull the strip away
    // from where the user scrolled it.
    _collectionView->setAutoScroll(false);
    _collectionView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    _collectionView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _collectionView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _collectionView->setStyleSheet(QStringLiteral("QListView { background: #2b2b2b; }"));
    const int stripHeight = EditorWindow::kFilmstripHeight - kToolbarHeight - 3 * kMargin;
    _collectionView->setFixedHeight(stripHeight);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    _collectionView->setItemDelegate(
        new FilmstripItemDelegate(stripHeight - scrollBar - 2 * kMargin, this));
    strip->addWidget(_previousImageButton);
    strip->addWidget(_collectionView, 1);
    strip->addWidget(_nextImageButton);
    column->addLayout(strip);
}

void Filmstrip::connectActions() {
    connect(_browseButton, &QToolButton::clicked, this, &Filmstrip::browse);
    connect(_previousFolderButton, &QToolButton::clicked, this, &Filmstrip::goBack);
    connect(_nextFolderButton, &QToolButton::clicked, this, &Filmstrip::goForward);
    connect(_goUpFolderButton, &QToolButton::clicked, this, &Filmstrip::goUp);
    connect(_refreshButton, &QToolButton::clicked, _collectionView->viewport(),
            qOverload<>(&QWidget::update));
    connect(_favoritesButton, &QToolButton::clicked, this, &Filmstrip::toggleFavorite);
    connect(_showFavoritesButton, &QComboBox::activated, this, &Filmstrip::openFavorite);
    connect(_filePathControl, &PathBar::pathItemClicked, this, &Filmstrip::openPathBarFolder);
    connect(_openButton, &QToolButton::clicked, this, &Filmstrip::openPanelRequested);
    connect(_previousImageButton, &QToolButton::clicked, this, &Filmstrip::showPreviousPhoto);
    connect(_nextImageButton, &QToolButton::clicked, this, &Filmstrip::showNextPhoto);
}

// ---- showing a folder

void Filmstrip::openPath(const QUrl& folderURL) {
    const QUrl shown = _history->current();
    _history->setCurrent(folderURL);
    showCurrentFolder(shown);
}

void Filmstrip::showCurrentFolder(const QUrl& shown) {
    _didSelectImage = false;
    const QUrl folderURL = _history->current();
    if (folderURL == shown) {
        scrollToCurrentItem();
        refreshSelectedVisibleItems();
        return;
    }
    samplesEnabledCheck();
    currentURLCheck();
    if (_folderPhotos) {
        _folderPhotos->stopFileTreeScan();
        _folderPhotos->removeAllImageFiles();
        _folderPhotos->changeRootURL(folderURL);
    } else {
        _folderPhotos = new FolderPhotos(folderURL, this);
        observeCollection();
    }
    _folderMessageLabel->hide();
    _folderPhotos->startOrRestartFileTreeScan();
    _filePathControl->setURL(folderURL);
    refreshFavorites();
    setTooltips();
    scrollToCurrentItem();
}

void Filmstrip::observeCollection() {
    _model = new FilmstripModel(*_folderPhotos, this);
    _collectionView->setModel(_model);
    // The row is taken now: a re-mark queued meanwhile must not swap the user's choice.
    connect(_collectionView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                if (!_marking && !selected.indexes().isEmpty())
                    QTimer::singleShot(0, this,
                                       [this, row = selected.indexes().constFirst().row()] {
                                           thumbnailChosen(row);
                                       });
            });
    connect(_model, &QAbstractItemModel::rowsInserted, this, [this] {
        refreshSelectedVisibleItems();
        scrollWhenDelivered();
    });
    connect(_model, &QAbstractItemModel::rowsRemoved, this,
            &Filmstrip::refreshSelectedVisibleItems);
    connect(_folderPhotos, &FolderPhotos::fileTreeScanDidFinish, this, &Filmstrip::showFolderState);
}

void Filmstrip::showFolderState() {
    switch (_folderPhotos->folderState()) {
    case FolderPhotos::FolderState::Listed:
        _folderMessageLabel->hide();
        return;
    case FolderPhotos::FolderState::Missing:
        _folderMessageLabel->setText(qtTrId("Folder_Missing_Message"));
        break;
    case FolderPhotos::FolderState::Unreadable:
        _folderMessageLabel->setText(qtTrId("Folder_Unreadable_Message"));
        break;
    }
    _folderMessageLabel->show();
}

void Filmstrip::currentURLCheck() {
    const QString edited = QFileInfo(editedURL().toLocalFile()).absolutePath();
    const QUrl folder = _history->current();
    const bool inFolder =
        !folder.isEmpty() && !editedURL().isEmpty() && edited.contains(folderPath(folder));
    _previousImageButton->setEnabled(inFolder);
    _nextImageButton->setEnabled(inFolder);
    if (!inFolder)
        _didSelectImage = false;
}

// ---- highlight and image buttons

QUrl Filmstrip::editedURL() const {
    if (!_window.currentURL().isEmpty())
        return _window.currentURL();
    return _window.currentPath().isEmpty() ? QUrl() : QUrl::fromLocalFile(_window.currentPath());
}

int Filmstrip::editedRow() const {
    const QString name = editedURL().fileName();
    if (!_folderPhotos || name.isEmpty())
        return -1;
    const QList<FolderPhoto*>& files = _folderPhotos->imageFiles();
    for (int row = 0; row < files.size(); ++row) {
        if (files.at(row)->filename() == name)
            return row;
    }
    return -1;
}

void Filmstrip::refreshSelectedVisibleItems() {
    // One re-mark per turn, however many rows a scan delivers.
    if (_refreshQueued)
        return;
    _refreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        _refreshQueued = false;
        markEditedItem();
    });
}

void Filmstrip::markEditedItem() {
    const int row = editedRow();
    _didSelectImage = row >= 0;
    if (_model) {
        _marking = true;
        if (row >= 0)
            _collectionView->selectionModel()->setCurrentIndex(_model->index(row),
                                                               QItemSelectionModel::ClearAndSelect);
        else
            _collectionView->clearSelection();
        _marking = false;
    }
    enableImageButtons(row);
}

void Filmstrip::enableImageButtons(int row) {
    const int count = _folderPhotos ? static_cast<int>(_folderPhotos->imageFiles().size()) : 0;
    const bool shown = row >= 0 && count > 1;
    _previousImageButton->setEnabled(shown && row > 0);
    _nextImageButton->setEnabled(shown && row < count - 1);
}

void Filmstrip::deselect() {
    _marking = true;
    _collectionView->clearSelection();
    _marking = false;
}

// ---- choosing a thumbnail

void Filmstrip::thumbnailChosen(int row) {
    if (!_model || row == editedRow() || !_model->imageFileAt(row))
        return;
    const QPointer<Filmstrip> self(this);
    const QUrl url = _model->data(_model->index(row), FilmstripModel::URLRole).toUrl();
    auto open = [self, url] {
        if (!self || !self->_folderPhotos)
            return;
        if (FolderPhoto* file = self->_folderPhotos->imageFileForURL(url))
            self->selectImageAtRow(
                static_cast<int>(self->_folderPhotos->imageFiles().indexOf(file)));
    };
    auto cancelled = [self] {
        if (self)
            self->refreshSelectedVisibleItems();
    };
    _window.askToSaveChangesThen(open, cancelled);
}

void Filmstrip::selectImageAtRow(int row) {
    FolderPhoto* file = _model ? _model->imageFileAt(row) : nullptr;
    if (!file)
        return;
    if (samplesShown() && !BundledFiles::isBundledSample(file->url().toLocalFile()))
        _samples->disable();
    emit openRequested(file->url());
}

// ---- scrolling to the edited photo

void Filmstrip::scrollToCurrentItem() {
    if (!_isOpenedFromHome)
        return;
    _isOpenedFromHome = false;
    _scrollPending = true;
    QTimer::singleShot(kScrollDelay, this, [this] { scrollWhenDelivered(); });
}

void Filmstrip::scrollWhenDelivered() {
    // A scan that takes longer than the delay still brings the photo into view.
    const int row = _scrollPending ? editedRow() : -1;
    if (row < 0 || !_model)
        return;
    _scrollPending = false;
    _collectionView->scrollTo(_model->index(row), QAbstractItemView::PositionAtCenter);
}

// ---- folder history

void Filmstrip::folderDidChange() {
    setTooltips();
    emit folderChanged();
}

void Filmstrip::goUp() {
    const QUrl shown = _history->current();
    if (_history->goUp())
        showCurrentFolder(shown);
    _previousFolderButton->setEnabled(!_history->back().isEmpty());
    folderDidChange();
}

void Filmstrip::goBack() {
    const QUrl shown = _history->current();
    if (!_history->goBack())
        return;
    showCurrentFolder(shown);
    _nextFolderButton->setEnabled(!_history->forward().isEmpty());
    folderDidChange();
}

void Filmstrip::goForward() {
    const QUrl shown = _history->current();
    if (!_history->goForward())
        return;
    showCurrentFolder(shown);
    folderDidChange();
}

void Filmstrip::openPathBarFolder(const QUrl& folder) {
    const QUrl shown = _history->current();
    if (folder == shown)
        return;
    _history->enter(folder);
    showCurrentFolder(shown);
    _previousFolderButton->setEnabled(true);
    folderDidChange();
}

void Filmstrip::browse() {
    FilePanels::OpenRequest request;
    request.foldersOnly = true;
    const QUrl folder = FilePanels::runOpenPanel(request, window());
    if (folder.isEmpty())
        return;
    if (FolderPhotos::scanFolder(folder.toLocalFile()).paths.isEmpty()) {
        QTimer::singleShot(kScrollDelay, this, [this] {
            Alert::runWarning(QT_TRID_NOOP("Warning"), QT_TRID_NOOP("Empty_Image_Folder_Warning"),
                              {QT_TRID_NOOP("OK")}, window());
        });
        return;
    }
    if (_samples)
        _samples->disable();
    const QUrl shown = _history->current();
    _history->goTo(folder);
    showCurrentFolder(shown);
    _previousFolderButton->setEnabled(!_history->back().isEmpty());
    folderDidChange();
}

void Filmstrip::showPreviousPhoto() {
    emit previousPhotoRequested();
    refreshSelectedVisibleItems();
}

void Filmstrip::showNextPhoto() {
    emit nextPhotoRequested();
    refreshSelectedVisibleItems();
}

// ---- favourites

void Filmstrip::refreshFavorites() {
    if (samplesShown())
        return;
    fillFavoritesPopUp(FolderHistory::favorites());
    setStar(_history->isFavorite());
}

void Filmstrip::fillFavoritesPopUp(const QStringList& folders) {
    _showFavoritesButton->clear();
    _showFavoritesButton->addItems(folders);
    _showFavoritesButton->setEnabled(!folders.isEmpty() && _filePathControl->isEnabled());
    _showFavoritesButton->setCurrentIndex(
        static_cast<int>(folders.indexOf(folderPath(_history->current()))));
}

void Filmstrip::setStar(bool filled) {
    _starFilled = filled;
    _favoritesButton->setText(filled ? kStarFilled : kStarEmpty);
}

void Filmstrip::toggleFavorite() {
    if (_history->current().isEmpty())
        return;
    const bool starred = _history->toggleFavorite();
    fillFavoritesPopUp(FolderHistory::favorites());
    setStar(starred);
}

void Filmstrip::openFavorite(int choice) {
    const QString folder = _showFavoritesButton->itemText(choice);
    if (folder.isEmpty())
        return;
    const QUrl shown = _history->current();
    _history->goTo(QUrl::fromLocalFile(folder));
    showCurrentFolder(shown);
    _previousFolderButton->setEnabled(!_history->back().isEmpty());
    setTooltips();
}

// ---- samples and tooltips

bool Filmstrip::samplesShown() const {
    return _samples && _samples->enabled();
}

void Filmstrip::samplesEnabledCheck() {
    const bool samples = samplesShown();
    _filePathControl->setEnabled(!samples);
    _favoritesButton->setEnabled(!samples && !_history->current().isEmpty());
    _showFavoritesButton->setEnabled(!samples && _showFavoritesButton->count() > 0);
    if (_history->current().isEmpty())
        refreshFavorites();
}

void Filmstrip::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    samplesEnabledCheck();
    refreshSelectedVisibleItems();
}

void Filmstrip::setTooltips() {
    const auto withPath = [](const char* key, const QUrl& url) {
        return url.isEmpty() ? qtTrId(key) : qtTrId(key) + folderPath(url);
    };
    _previousFolderButton->setToolTip(
        withPath(QT_TRID_NOOP("Go_Back_Folder_Tooltip"), _history->back()));
    _nextFolderButton->setToolTip(
        withPath(QT_TRID_NOOP("Go_Forward_Folder_Tooltip"), _history->forward()));
    _goUpFolderButton->setToolTip(
        withPath(QT_TRID_NOOP("Go_To_Folder_Tooltip"), _history->parentFolder()));
}

} // namespace tessivo
