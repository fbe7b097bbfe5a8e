/*
 * Shows the photos of one folder as a row of thumbnails and keeps the edited photo marked among
 * them. The folder comes from the bar's history: showing another one restarts the scan in
 * FolderPhotos, and the model's row signals then lead back to marking and scrolling as files
 * arrive. The edited photo is read from the window, so a mark follows the window's URL and not the
 * click. A click or a step button ends in a signal; opening the photo is left to the receiver.
 * `_marking` separates marks set by code from the user's choices, and `_refreshQueued` merges
 * repeated requests to mark.
 */
#include "Filmstrip.h"

#include "BundledFiles.h"
#include "EditorWindow.h"
#include "FilmstripItemDelegate.h"
#include "FilmstripModel.h"
#include "FolderBar.h"
#include "FolderHistory.h"
#include "FolderPhoto.h"
#include "FolderPhotos.h"
#include "SamplePhotos.h"
#include "Shortcuts.h"
#include "Translations.h"
#include <QtGlobal>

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

constexpr int kMargin = 4;
constexpr int kImageButtonWidth = 28;

} // namespace

// setupUi() must come first, since the later calls use the bar and the buttons it makes. Row -1
// turns both step buttons off until a folder is listed.
Filmstrip::Filmstrip(EditorWindow& window, QWidget* parent) : QWidget(parent), _window(window) {
    setupUi();
    connectActions();
    _bar->followSamples();
    enableImageButtons(-1);
}

// Scan and folder watch end here, while the strip's own members still exist. No folder may ever
// have been shown, hence the null check.
Filmstrip::~Filmstrip() {
    if (_folderPhotos) {
        _folderPhotos->stopFileTreeScan();
        _folderPhotos->stopWatchingFolder();
    }
}

// Null until showCurrentFolder() first has a folder to load.
FolderPhotos* Filmstrip::folderPhotos() const {
    return _folderPhotos;
}

FolderHistory* Filmstrip::history() const {
    return _bar->history();
}

// The folder on show, not the edited photo; that one is editedURL().
QUrl Filmstrip::currentURL() const {
    return history()->current();
}

void Filmstrip::setSamples(SamplePhotos* samples) {
    _samples = samples;
    _bar->setSamples(samples);
}

void Filmstrip::setupUi() {
    setObjectName(QStringLiteral("filmstrip"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(kMargin);

    _bar = new FolderBar(this);
    column->addWidget(_bar);

    _folderMessageLabel = new QLabel(this);
    _folderMessageLabel->setAlignment(Qt::AlignCenter);
    _folderMessageLabel->hide();
    column->addWidget(_folderMessageLabel);

    auto* strip = new QHBoxLayout;
    _previousImageButton = new QToolButton(this);
    _previousImageButton->setText(QStringLiteral("◀"));
    _previousImageButton->setToolTip(
        Shortcuts::withKey(qtTrId("Previous_Image_Tooltip"), Shortcut::PreviousPhoto));
    _nextImageButton = new QToolButton(this);
    _nextImageButton->setText(QStringLiteral("▶"));
    _nextImageButton->setToolTip(
        Shortcuts::withKey(qtTrId("Next_Image_Tooltip"), Shortcut::NextPhoto));
    for (QToolButton* button : {_previousImageButton, _nextImageButton}) {
        button->setAutoRaise(true);
        button->setFixedWidth(kImageButtonWidth);
    }
    _collectionView = new QListView(this);
    _collectionView->setFlow(QListView::LeftToRight);
    _collectionView->setWrapping(false);
    // One size for every row: the strip never asks thousands of rows for theirs.
    _collectionView->setUniformItemSizes(true);
    // Batched layout places the items in portions between events, so a long folder does not hold
    // up the window.
    _collectionView->setLayoutMode(QListView::Batched);
    // With one selected row at most, the first index of a new selection is the whole choice.
    _collectionView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Re-marking the edited photo as files arrive must not pull the strip away
    // from where the user scrolled it.
    _collectionView->setAutoScroll(false);
    _collectionView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    _collectionView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar's height is taken off the thumbnails' height below, so it stays on however few
    // photos there are.
    _collectionView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _collectionView->setStyleSheet(QStringLiteral("QListView { background: #2b2b2b; }"));
    // The three margins lie above the folder bar, between bar and strip, and below the strip. With
    // a height of 250 and margins of 4, bar and strip share 250 - 12 = 238.
    const int stripHeight = EditorWindow::kFilmstripHeight - FolderBar::kHeight - 3 * kMargin;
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
    connect(_bar, &FolderBar::folderStepped, this, &Filmstrip::showCurrentFolder);
    connect(_bar, &FolderBar::folderChanged, this, &Filmstrip::folderChanged);
    connect(_bar->refreshButton(), &QToolButton::clicked, _collectionView->viewport(),
            qOverload<>(&QWidget::update));
    connect(_bar->openButton(), &QToolButton::clicked, this, &Filmstrip::openPanelRequested);
    connect(_previousImageButton, &QToolButton::clicked, this, &Filmstrip::showPreviousPhoto);
    connect(_nextImageButton, &QToolButton::clicked, this, &Filmstrip::showNextPhoto);
}

// ---- showing a folder

void Filmstrip::openPath(const QUrl& folderURL) {
    // Must be read before setCurrent(): showCurrentFolder() compares the old folder with the new
    // one to tell whether there is anything to load.
    const QUrl shown = history()->current();
    history()->setCurrent(folderURL);
    showCurrentFolder(shown);
}

// Expects the history to stand at the new folder already; `shown` is the one displayed until now.
void Filmstrip::showCurrentFolder(const QUrl& shown) {
    _didSelectImage = false;
    const QUrl folderURL = history()->current();
    // The same folder again keeps its files and thumbnails; only the scroll and the mark are
    // renewed.
    if (folderURL == shown) {
        scrollToCurrentItem();
        markCurrentPhoto();
        return;
    }
    _bar->followSamples();
    updatePhotoButtons();
    // A scroll waiting for the photo in the folder shown before is dropped.
    _scrollPending = false;
    // Later folders reuse the same FolderPhotos, so the model and its connections stay valid. The
    // old scan is stopped and its files removed before the root changes.
    if (_folderPhotos) {
        _folderPhotos->stopFileTreeScan();
        _folderPhotos->removeAllImageFiles();
        _folderPhotos->changeRootURL(folderURL);
    } else {
        _folderPhotos = new FolderPhotos(folderURL, this);
        // Runs only when the collection is created; a second run would connect the handlers twice.
        // It comes before the scan starts, so no delivered row goes unheard.
        observeCollection();
    }
    _folderMessageLabel->hide();
    _folderPhotos->startOrRestartFileTreeScan();
    _bar->showCurrentFolder();
    scrollToCurrentItem();
}

void Filmstrip::observeCollection() {
    _model = new FilmstripModel(*_folderPhotos, this);
    _collectionView->setModel(_model);
    // The row is taken now: a re-mark queued meanwhile must not swap the user's choice.
    connect(_collectionView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                // Marks set by markEditedItem() are not choices, and a cleared selection has no
                // index to take. The zero timer lets the view finish with the click before a
                // question or another photo comes up.
                if (!_marking && !selected.indexes().isEmpty())
                    QTimer::singleShot(0, this,
                                       [this, row = selected.indexes().constFirst().row()] {
                                           thumbnailChosen(row);
                                       });
            });
    connect(_model, &QAbstractItemModel::rowsInserted, this, [this] {
        markCurrentPhoto();
        scrollWhenDelivered();
    });
    // Removing a file shifts the rows behind it: if row 0 goes, an edited photo at row 1 becomes
    // row 0 and has no previous photo any more.
    connect(_model, &QAbstractItemModel::rowsRemoved, this, &Filmstrip::markCurrentPhoto);
    connect(_folderPhotos, &FolderPhotos::fileTreeScanDidFinish, this, &Filmstrip::showFolderState);
}

// Runs when a scan finishes, so a folder is not called empty while its files are still being
// looked for.
void Filmstrip::showFolderState() {
    switch (_folderPhotos->folderState()) {
    case FolderPhotos::FolderState::Listed:
        if (!_folderPhotos->imageFiles().isEmpty()) {
            _folderMessageLabel->hide();
            return;
        }
        _folderMessageLabel->setText(qtTrId("Empty_Image_Folder_Warning"));
        break;
    case FolderPhotos::FolderState::Missing:
        _folderMessageLabel->setText(qtTrId("Folder_Missing_Message"));
        break;
    case FolderPhotos::FolderState::Unreadable:
        _folderMessageLabel->setText(qtTrId("Folder_Unreadable_Message"));
        break;
    }
    _folderMessageLabel->show();
}

// A first answer from the paths alone, before the new folder's files are known.
// enableImageButtons() sets the same buttons again from the row and the count.
void Filmstrip::updatePhotoButtons() {
    const QString edited = QFileInfo(editedURL().toLocalFile()).absolutePath();
    const QUrl folder = history()->current();
    const bool inFolder =
        !folder.isEmpty() && !editedURL().isEmpty() && edited.contains(folderPath(folder));
    _previousImageButton->setEnabled(inFolder);
    _nextImageButton->setEnabled(inFolder);
    if (!inFolder)
        _didSelectImage = false;
}

// ---- highlight and image buttons

QUrl Filmstrip::editedURL() const {
    return _window.currentURL();
}

// The edited photo itself: a file of the same name in another folder is another photo.
int Filmstrip::editedRow() const {
    FolderPhoto* file = _folderPhotos && !editedURL().isEmpty()
                            ? _folderPhotos->imageFileForURL(editedURL())
                            : nullptr;
    // The result is used as a model row too, so the model must keep the order of imageFiles(). It
    // is -1 without a folder, without an edited photo, or when the folder does not list it.
    return file ? static_cast<int>(_folderPhotos->imageFiles().indexOf(file)) : -1;
}

void Filmstrip::markCurrentPhoto() {
    if (!editedURL().isEmpty())
        _bar->setPhotoFolder(QFileInfo(editedURL().toLocalFile()).absolutePath());
    // One re-mark per turn, however many rows a scan delivers.
    if (_refreshQueued)
        return;
    _refreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before marking, so a request that comes in during the marking queues a new turn.
        _refreshQueued = false;
        markEditedItem();
    });
}

void Filmstrip::markEditedItem() {
    const int row = editedRow();
    _didSelectImage = row >= 0;
    if (_model) {
        // selectionChanged is emitted within these calls, so the flag has to cover them both;
        // otherwise the mark would count as the user choosing a thumbnail.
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

// With three photos, row 0 allows only next, row 1 both and row 2 only previous. Row -1 allows
// neither.
void Filmstrip::enableImageButtons(int row) {
    const int count = _folderPhotos ? static_cast<int>(_folderPhotos->imageFiles().size()) : 0;
    const bool shown = row >= 0 && count > 1;
    _previousImageButton->setEnabled(shown && row > 0);
    _nextImageButton->setEnabled(shown && row < count - 1);
}

// ---- choosing a thumbnail

void Filmstrip::thumbnailChosen(int row) {
    // The call was queued, so the row may have gone since, or may already be the edited photo.
    if (!_model || row == editedRow() || !_model->imageFileAt(row))
        return;
    const QPointer<Filmstrip> self(this);
    // The URL is kept because rows can move while the question is open. If two files arrive ahead
    // of a photo chosen at row 5, the lookup in `open` finds it at row 7.
    const QUrl url = _model->data(_model->index(row), FilmstripModel::URLRole).toUrl();
    auto open = [self, url] {
        if (!self || !self->_folderPhotos)
            return;
        if (FolderPhoto* file = self->_folderPhotos->imageFileForURL(url))
            self->selectImageAtRow(
                static_cast<int>(self->_folderPhotos->imageFiles().indexOf(file)));
    };
    // The view has already highlighted the clicked thumbnail, so keeping the changes means moving
    // the mark back to the edited photo.
    auto cancelled = [self] {
        if (self)
            self->markCurrentPhoto();
    };
    _window.askToSaveChangesThen(open, cancelled);
}

void Filmstrip::selectImageAtRow(int row) {
    FolderPhoto* file = _model ? _model->imageFileAt(row) : nullptr;
    if (!file)
        return;
    // Choosing a photo that is not a bundled sample ends the samples before the photo is asked
    // for.
    if (samplesShown() && !BundledFiles::isBundledSample(file->url().toLocalFile()))
        _samples->disable();
    emit openRequested(file->url());
}

// ---- scrolling to the edited photo

void Filmstrip::scrollToCurrentItem() {
    // The flag is used up by the first call, so later folder changes leave the scroll position
    // alone.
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
    // Dropped only once the photo's row is found. Until then each delivery of rows tries again;
    // afterwards new rows no longer move the strip.
    _scrollPending = false;
    _collectionView->scrollTo(_model->index(row), QAbstractItemView::PositionAtCenter);
}

// ---- the image buttons

void Filmstrip::showPreviousPhoto() {
    // The mark is queued after the signal, so it reads the URL that directly connected receivers
    // have left.
    emit previousPhotoRequested();
    markCurrentPhoto();
}

void Filmstrip::showNextPhoto() {
    emit nextPhotoRequested();
    markCurrentPhoto();
}

// ---- samples

bool Filmstrip::samplesShown() const {
    return _samples && _samples->enabled();
}

void Filmstrip::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Samples and the edited photo may have changed while the strip was hidden, so both are read
    // again on each showing.
    _bar->followSamples();
    markCurrentPhoto();
}

} // namespace tessivo
