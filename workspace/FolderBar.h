#pragma once

#include "LatestJob.h"

#include <QString>
#include <QUrl>
#include <QWidget>

class QComboBox;
class QToolButton;

namespace tessivo {

class FolderHistory;
class PathBar;
class SamplePhotos;

// The filmstrip's folder controls: browse, back, forward, up, the path bar,
// the favourite star and list, refresh and open. It moves its FolderHistory
// and leaves showing the folder it leads to to the strip. While the hub
// shows its samples the folder controls are off.
class FolderBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 30;

    explicit FolderBar(QWidget* parent = nullptr);

    FolderHistory* history() const { return _history; }
    // It outlives the bar; none means never.
    void setSamples(SamplePhotos* samples) { _samples = samples; }
    // The strip shows the history's current folder: the path bar, the star,
    // the favourites and the tooltips follow it.
    void showCurrentFolder();
    // Turns the folder controls on or off as the samples are shown.
    void followSamples();
    bool isFavoriteStarFilled() const { return _starFilled; }
    // Where Browse opens its panel: the edited photo's folder.
    void setPhotoFolder(const QString& folder) { _photoFolder = folder; }

    QToolButton* browseButton() const { return _browse; }
    QToolButton* backButton() const { return _back; }
    QToolButton* forwardButton() const { return _forward; }
    QToolButton* upButton() const { return _up; }
    PathBar* pathBar() const { return _pathBar; }
    QToolButton* favoriteButton() const { return _favorite; }
    QComboBox* favoritesList() const { return _favorites; }
    QToolButton* refreshButton() const { return _refresh; }
    QToolButton* openButton() const { return _open; }

signals:
    // The history moved on from `shown`: the strip shows its current folder.
    void folderStepped(const QUrl& shown);
    // Back, forward, up, the path bar or browse changed the folder.
    void folderChanged();

private:
    QToolButton* makeButton(const QString& glyph, const char* tooltipKey);
    void browse();
    void browsedFolderScanned(const QUrl& folder, bool empty);
    void goBack();
    void goForward();
    void goUp();
    void openPathBarFolder(const QUrl& folder);
    void toggleFavorite();
    void openFavorite(int choice);
    void folderDidChange();
    void refreshFavorites();
    void fillFavorites(const QStringList& folders);
    void setStar(bool filled);
    void setTooltips();
    bool samplesShown() const;

    FolderHistory* _history;
    SamplePhotos* _samples = nullptr;
    bool _starFilled = false;
    QString _photoFolder;
    // Only the folder browsed to last is gone to.
    LatestJob<bool> _browseScan;
    QToolButton* _browse = nullptr;
    QToolButton* _back = nullptr;
    QToolButton* _forward = nullptr;
    QToolButton* _up = nullptr;
    PathBar* _pathBar = nullptr;
    QToolButton* _favorite = nullptr;
    QComboBox* _favorites = nullptr;
    QToolButton* _refresh = nullptr;
    QToolButton* _open = nullptr;
};

} // namespace tessivo
