#pragma once

#include <QModelIndex>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <chrono>

class QComboBox;
class QLabel;
class QListView;
class QToolButton;

namespace tessivo {

class FolderPhotos;
class EditorWindow;
class PathBar;
class FilmstripModel;
class FolderHistory;
class SamplePhotos;

// The filmstrip along the bottom of the editing window: the photos of one
// folder as thumbnails, the edited one highlighted; a click opens another
// (after the unsaved-changes question). Back, forward, up, a path bar, a
// folder chooser and starred favourites move between folders; where they
// lead is the FolderHistory's business. Main thread.
class Filmstrip : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kScrollDelay{100};

    explicit Filmstrip(EditorWindow& window, QWidget* parent = nullptr);
    ~Filmstrip() override;

    // Shows that folder (or only scrolls to the edited photo if it is shown).
    void openPath(const QUrl& folderURL);
    void setIsOpenedFromHome(bool openedFromHome) { _isOpenedFromHome = openedFromHome; }
    // Re-marks the edited photo's thumbnail and the image buttons, next turn.
    void refreshSelectedVisibleItems();
    void currentURLCheck();
    void deselect();

    // Whether the home hub shows its samples; while it does, the folder
    // controls stay off. It outlives the filmstrip; none means never.
    void setSamples(SamplePhotos* samples) { _samples = samples; }
    bool didSelectImage() const { return _didSelectImage; }
    FolderPhotos* folderPhotos() const;
    QUrl currentURL() const;
    FolderHistory* history() const { return _history; }
    bool isFavoriteStarFilled() const { return _starFilled; }

    QListView* collectionView() const { return _collectionView; }
    QToolButton* browseButton() const { return _browseButton; }
    QToolButton* previousFolderButton() const { return _previousFolderButton; }
    QToolButton* nextFolderButton() const { return _nextFolderButton; }
    QToolButton* goUpFolderButton() const { return _goUpFolderButton; }
    QToolButton* favoritesButton() const { return _favoritesButton; }
    QComboBox* showFavoritesButton() const { return _showFavoritesButton; }
    PathBar* filePathControl() const { return _filePathControl; }
    QToolButton* refreshButton() const { return _refreshButton; }
    QToolButton* previousImageButton() const { return _previousImageButton; }
    QToolButton* nextImageButton() const { return _nextImageButton; }
    QLabel* folderMessageLabel() const { return _folderMessageLabel; }

signals:
    // The shown folder changed through back, forward, up, the path bar or browse.
    void folderChanged();
    // Steps to the neighbouring photo of the folder.
    void previousPhotoRequested();
    void nextPhotoRequested();
    // Open this photo of the folder (unsaved changes are already dealt with).
    void openRequested(const QUrl& url);
    // The Open button: the Open panel.
    void openPanelRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
    QToolButton* makeButton(const QString& glyph, const char* tooltipKey);
    void connectActions();
    // Shows the history's current folder; the one shown before is only scrolled to.
    void showCurrentFolder(const QUrl& shown);
    void browse();
    void goBack();
    void goForward();
    void goUp();
    void openPathBarFolder(const QUrl& folder);
    void toggleFavorite();
    void openFavorite(int choice);
    void showPreviousPhoto();
    void showNextPhoto();
    void observeCollection();
    QUrl editedURL() const;
    int editedRow() const;
    void markEditedItem();
    void enableImageButtons(int editedRow);
    void thumbnailChosen(int row);
    void selectImageAtRow(int row);
    void scrollToCurrentItem();
    void scrollWhenDelivered();
    void samplesEnabledCheck();
    void refreshFavorites();
    void fillFavoritesPopUp(const QStringList& folders);
    void setStar(bool filled);
    void setTooltips();
    void showFolderState();
    void folderDidChange();
    bool samplesShown() const;

    EditorWindow& _window;
    SamplePhotos* _samples = nullptr;
    QPointer<FolderPhotos> _folderPhotos;
    FilmstripModel* _model = nullptr;
    FolderHistory* _history = nullptr;
    bool _didSelectImage = false;
    bool _isOpenedFromHome = false;
    // Scrolling waits for the scan to deliver the edited photo.
    bool _scrollPending = false;
    bool _starFilled = false;
    // True while the strip's selection is set by code, not by the user.
    bool _marking = false;
    bool _refreshQueued = false;

    QListView* _collectionView = nullptr;
    QToolButton* _browseButton = nullptr;
    QToolButton* _previousFolderButton = nullptr;
    QToolButton* _nextFolderButton = nullptr;
    QToolButton* _goUpFolderButton = nullptr;
    QToolButton* _favoritesButton = nullptr;
    QComboBox* _showFavoritesButton = nullptr;
    PathBar* _filePathControl = nullptr;
    QToolButton* _refreshButton = nullptr;
    QToolButton* _openButton = nullptr;
    QToolButton* _previousImageButton = nullptr;
    QToolButton* _nextImageButton = nullptr;
    QLabel* _folderMessageLabel = nullptr;
};

} // namespace tessivo
