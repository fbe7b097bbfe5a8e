#pragma once

#include "LatestJob.h"

#include <QCache>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;

namespace tessivo {

class BackdropTile;

// The photomontage section of the side panel: a grid of the backdrops the
// cut-out can be placed on (the built-in ones, then the user's, then an add
// cell), kept in the user defaults, and the montage's save button.
// It tells the panel what to show; it knows no canvas.
class MontageSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 4;
    static constexpr int kSpacing = 6;
    static constexpr int kLeftInset = 12;
    // Built-in backdrops live in the resources under this prefix.
    static inline const QString kBackdropResourcePrefix = QStringLiteral(":/backdrops/");

    explicit MontageSection(QWidget* parent = nullptr);

    void loadMontageItems();
    void saveMontageItems() const;
    void removeNonExistentMontageItems();
    // A user item's own path; a built-in name's resource path; empty when
    // there is no such resource.
    static QString montagePathWithItem(const QString& item);
    static bool isUserItem(const QString& item);

    // The section opened on a canvas that was not in montage mode.
    void showSelectedBackdrop();
    void reloadData();
    // What a click on cell `index` does (the add cell is the last one).
    void openRecentPhoto(int index);
    void removeItemAtIndex(int index);

    QStringList photoMontageItems() const { return _items; }
    int photomontageSelectedIndex() const { return _selectedIndex; }
    QList<BackdropTile*> cells() const { return _cells; }
    QPushButton* saveButton() const { return montageToolSaveButton; }

signals:
    // A backdrop is about to be chosen: a running cut-out stops.
    void willChooseBackdrop();
    void backdropChosen(const QImage& image);
    void saveMontagePressed();

private:
    // Loads the stored list (or stores the built-in one) and builds the grid.
    void loadBackdrops();
    // A user's photo is decoded in the background; only the latest choice is shown.
    void showItem(int index);
    void backdropDidLoad(int index, const QString& item, const QImage& image);
    // The items whose files are gone.
    QList<int> missingItems() const;
    void removeItems(QList<int> indices);
    void addBackdropFromOpenPanel(int index);
    void requestThumbnail(BackdropTile* cell);
    void thumbnailDidLoad(const QString& path, const QImage& image);

    QStringList _items;
    int _selectedIndex = 0;
    int _lastSelectedIndex = 0;
    // The backdrop on the canvas.
    int _shownIndex = 0;
    LatestJob<QImage> _backdropJob;
    QCache<QString, QImage> _thumbCache{100};
    QLabel* photomontageToolTitleLabel = nullptr;
    QPushButton* montageToolSaveButton = nullptr;
    QWidget* _grid = nullptr;
    QGridLayout* _gridLayout = nullptr;
    QList<BackdropTile*> _cells;
};

} // namespace tessivo
