#pragma once

#include "FolderBar.h"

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
// (after the unsaved-changes question). Above them the FolderBar moves
// between folders and shows the strip the folder it leads to. Main thread.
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
    void markCurrentPhoto();
    void updatePhotoButtons();

    // Whether the home hub shows its samples; while it does, the folder
    // controls stay off. It outlives the filmstrip; none means never.
    void setSamples(SamplePhotos* samples);
    bool didSelectImage() const { return _didSelectImage; }
    FolderPhotos* folderPhotos() const;
    QUrl currentURL() const;
    FolderHistory* history() const;
    bool isFavoriteStarFilled() const { return _bar->isFavoriteStarFilled(); }

    QListView* collectionView() const { return _collectionView; }
    QToolButton* browseButton() const { return _bar->browseButton(); }
    QToolButton* previousFolderButton() const { return _bar->backButton(); }
    QToolButton* nextFolderButton() const { return _bar->forwardButton(); }
    QToolButton* goUpFolderButton() const { return _bar->upButton(); }
    QToolButton* favoritesButton() const { return _bar->favoriteButton(); }
    QComboBox* favoritesChooser() const { return _bar->favoritesList(); }
    PathBar* pathBar() const { return _bar->pathBar(); }
    QToolButton* refreshButton() const { return _bar->refreshButton(); }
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
    void connectActions();
    // Shows the history's current folder; the one shown before is only scrolled to.
    void showCurrentFolder(const QUrl& shown);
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
    void showFolderState();
    bool samplesShown() const;

    EditorWindow& _window;
    SamplePhotos* _samples = nullptr;
    QPointer<FolderPhotos> _folderPhotos;
    FilmstripModel* _model = nullptr;
    FolderBar* _bar = nullptr;
    bool _didSelectImage = false;
    bool _isOpenedFromHome = false;
    // Scrolling waits for the scan to deliver the edited photo.
    bool _scrollPending = false;
    // True while the strip's selection is set by code, not by the user.
    bool _marking = false;
    bool _refreshQueued = false;

    QListView* _collectionView = nullptr;
    QToolButton* _previousImageButton = nullptr;
    QToolButton* _nextImageButton = nullptr;
    QLabel* _folderMessageLabel = nullptr;
};

} // namespace tessivo
