/*
 * Turns clicks on the folder controls into moves of the FolderHistory and reports them by signal.
 * A step notes the current folder, moves the history and emits folderStepped with the noted
 * folder, so a listener already finds the new folder in the history. Steps from the favourites
 * list stop there; the others go on to emit folderChanged. Browse first scans the chosen folder
 * and moves only if it holds images. In the other direction, showCurrentFolder brings the path
 * bar, favourites and tooltips in line with the history.
 */
#include "FolderBar.h"

#include "Alert.h"
#include "FilePanels.h"
#include "FolderHistory.h"
#include "FolderPhotos.h"
#include "PathBar.h"
#include "SamplePhotos.h"
#include "Translations.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>

#include <chrono>

namespace tessivo {

namespace {

// The warning about an empty folder waits until the folder panel has gone.
constexpr std::chrono::milliseconds kWarningDelay{100};
const QString kStarFilled = QStringLiteral("★");
const QString kStarEmpty = QStringLiteral("☆");

} // namespace

FolderBar::FolderBar(QWidget* parent) : QWidget(parent), _history(new FolderHistory(this)) {
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    _browse = makeButton(QStringLiteral("…"), QT_TRID_NOOP("Lister_Browse"));
    _back = makeButton(QStringLiteral("←"), QT_TRID_NOOP("Go_Back_Folder_Tooltip"));
    _forward = makeButton(QStringLiteral("→"), QT_TRID_NOOP("Go_Forward_Folder_Tooltip"));
    _up = makeButton(QStringLiteral("↑"), QT_TRID_NOOP("Go_To_Folder_Tooltip"));
    _pathBar = new PathBar(this);
    _favorite = makeButton(kStarEmpty, QT_TRID_NOOP("Add_Favorites_Tooltip"));
    _favorites = new QComboBox(this);
    _favorites->setToolTip(qtTrId("Favorites_Tooltip"));
    _favorites->setMinimumContentsLength(16);
    _favorites->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _refresh = makeButton(QStringLiteral("⟳"), QT_TRID_NOOP("Refresh_Tooltip"));
    _open = makeButton(QStringLiteral("⏏"), QT_TRID_NOOP("Open_Tooltip"));
    for (QWidget* control : std::initializer_list<QWidget*>{_browse, _back, _forward, _up})
        row->addWidget(control);
    // The stretch of 1 gives the path bar the width the other controls leave over.
    row->addWidget(_pathBar, 1);
    for (QWidget* control : std::initializer_list<QWidget*>{_favorite, _favorites, _refresh, _open})
        row->addWidget(control);

    connect(_browse, &QToolButton::clicked, this, &FolderBar::browse);
    connect(_back, &QToolButton::clicked, this, &FolderBar::goBack);
    connect(_forward, &QToolButton::clicked, this, &FolderBar::goForward);
    connect(_up, &QToolButton::clicked, this, &FolderBar::goUp);
    connect(_favorite, &QToolButton::clicked, this, &FolderBar::toggleFavorite);
    // activated fires only for the user's choice, so the setCurrentIndex in fillFavorites does not
    // open a folder.
    connect(_favorites, &QComboBox::activated, this, &FolderBar::openFavorite);
    connect(_pathBar, &PathBar::pathItemClicked, this, &FolderBar::openPathBarFolder);
    setTooltips();
    // A new history has no step either way; the step methods enable these buttons once there is
    // one.
    _back->setEnabled(false);
    _forward->setEnabled(false);
}

QToolButton* FolderBar::makeButton(const QString& glyph, const char* tooltipKey) {
    auto* button = new QToolButton(this);
    button->setText(glyph);
    button->setAutoRaise(true);
    // The key is a message id that is translated here; QT_TRID_NOOP at the call only marks it for
    // the translation tools.
    button->setToolTip(qtTrId(tooltipKey));
    return button;
}

void FolderBar::showCurrentFolder() {
    _pathBar->setURL(_history->current());
    refreshFavorites();
    setTooltips();
}

// ---- steps

void FolderBar::folderDidChange() {
    setTooltips();
    emit folderChanged();
}

void FolderBar::goUp() {
    const QUrl shown = _history->current();
    if (_history->goUp())
        emit folderStepped(shown);
    _back->setEnabled(!_history->back().isEmpty());
    folderDidChange();
}

void FolderBar::goBack() {
    // Read before the move, because goBack overwrites the history's current folder.
    const QUrl shown = _history->current();
    if (!_history->goBack())
        return;
    emit folderStepped(shown);
    // Forward becomes usable here and not when a folder is entered: enter makes the forward step
    // the current folder itself, so it leads somewhere else only after a step back.
    _forward->setEnabled(!_history->forward().isEmpty());
    folderDidChange();
}

void FolderBar::goForward() {
    const QUrl shown = _history->current();
    if (!_history->goForward())
        return;
    emit folderStepped(shown);
    folderDidChange();
}

void FolderBar::openPathBarFolder(const QUrl& folder) {
    const QUrl shown = _history->current();
    // Clicking the folder already shown must not count as a step, or Back would lead to the same
    // folder.
    if (folder == shown)
        return;
    _history->enter(folder);
    emit folderStepped(shown);
    _back->setEnabled(true);
    folderDidChange();
}

void FolderBar::browse() {
    FilePanels::OpenRequest request;
    request.foldersOnly = true;
    // The edited photo's folder comes first; the folder shown is used only when no photo folder is
    // set.
    request.directory = _photoFolder.isEmpty() ? folderPath(_history->current()) : _photoFolder;
    const QUrl folder = FilePanels::runOpenPanel(request, window());
    if (folder.isEmpty())
        return;
    // A large or network folder takes long to list: the window stays responsive.
    _browseScan.run(
        [path = folder.toLocalFile()] { return FolderPhotos::scanFolder(path).paths.isEmpty(); },
        [this, folder](bool empty) { browsedFolderScanned(folder, empty); });
}

void FolderBar::browsedFolderScanned(const QUrl& folder, bool empty) {
    // An empty folder leaves the history and the samples as they were. The timer has the bar as
    // its context, so the warning is dropped if the bar is destroyed first.
    if (empty) {
        QTimer::singleShot(kWarningDelay, this, [this] {
            Alert::runWarning(QT_TRID_NOOP("Warning"), QT_TRID_NOOP("Empty_Image_Folder_Warning"),
                              {QT_TRID_NOOP("OK")}, window());
        });
        return;
    }
    // Comes before the step is announced, because refreshFavorites does nothing while the samples
    // are enabled.
    if (_samples)
        _samples->disable();
    const QUrl shown = _history->current();
    _history->goTo(folder);
    emit folderStepped(shown);
    _back->setEnabled(!_history->back().isEmpty());
    folderDidChange();
}

// ---- favourites

void FolderBar::refreshFavorites() {
    // Leaves the list and the star untouched while the samples are shown.
    if (samplesShown())
        return;
    fillFavorites(FolderHistory::favorites());
    setStar(_history->isFavorite());
}

void FolderBar::fillFavorites(const QStringList& folders) {
    _favorites->clear();
    _favorites->addItems(folders);
    // The path bar's state tells whether the samples are off, since followSamples switches it with
    // them.
    _favorites->setEnabled(!folders.isEmpty() && _pathBar->isEnabled());
    // A folder that is not a favourite gives index -1, which leaves the list with no selection.
    _favorites->setCurrentIndex(static_cast<int>(folders.indexOf(folderPath(_history->current()))));
}

void FolderBar::setStar(bool filled) {
    _starFilled = filled;
    _favorite->setText(filled ? kStarFilled : kStarEmpty);
}

void FolderBar::toggleFavorite() {
    if (_history->current().isEmpty())
        return;
    // The history stores the change first, so the list filled next already contains or lacks this
    // folder.
    const bool starred = _history->toggleFavorite();
    fillFavorites(FolderHistory::favorites());
    setStar(starred);
}

void FolderBar::openFavorite(int choice) {
    const QString folder = _favorites->itemText(choice);
    if (folder.isEmpty())
        return;
    const QUrl shown = _history->current();
    // Uses goTo, not enter, so the forward step stays as it was.
    _history->goTo(QUrl::fromLocalFile(folder));
    emit folderStepped(shown);
    _back->setEnabled(!_history->back().isEmpty());
    setTooltips();
}

// ---- samples and tooltips

bool FolderBar::samplesShown() const {
    return _samples && _samples->enabled();
}

void FolderBar::followSamples() {
    const bool samples = samplesShown();
    // Must be set before refreshFavorites below, which reads it through fillFavorites to decide
    // whether the list is enabled.
    _pathBar->setEnabled(!samples);
    // Without a current folder there is nothing to star, so the button stays off even when the
    // samples are hidden.
    _favorite->setEnabled(!samples && !_history->current().isEmpty());
    _favorites->setEnabled(!samples && _favorites->count() > 0);
    if (_history->current().isEmpty())
        refreshFavorites();
}

void FolderBar::setTooltips() {
    const auto withPath = [](const char* key, const QUrl& url) {
        // The path is appended directly to the translated text; without a folder the text stands
        // alone.
        return url.isEmpty() ? qtTrId(key) : qtTrId(key) + folderPath(url);
    };
    _back->setToolTip(withPath(QT_TRID_NOOP("Go_Back_Folder_Tooltip"), _history->back()));
    _forward->setToolTip(withPath(QT_TRID_NOOP("Go_Forward_Folder_Tooltip"), _history->forward()));
    _up->setToolTip(withPath(QT_TRID_NOOP("Go_To_Folder_Tooltip"), _history->parentFolder()));
}

} // namespace tessivo
