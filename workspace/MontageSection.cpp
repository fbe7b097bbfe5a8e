#include "MontageSection.h"

#include "AddBackdropTile.h"
#include "BackdropTile.h"
#include "FilePanels.h"
#include "ImageFileIO.h"
#include "ImageRotated.h"
#include "ImageTypes.h"
#include "LatestJob.h"
#include "PanelText.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "Shortcuts.h"
#include "Translations.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace tessivo {

namespace {

QStringList builtInBackdrops() {
    return SettingsKeys::PhotomontageImages.defaultValue.toStringList();
}

// Decoded at twice the thumbnail's width, never in full.
QImage makeThumbnail(const QString& path, int maxPixelSize) {
    if (!path.startsWith(QLatin1Char(':')))
        return previewImageWithURL(QUrl::fromLocalFile(path), maxPixelSize);
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid())
        reader.setScaledSize(size.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio));
    return reader.read();
}

QImage loadBackdrop(const QString& path) {
    if (path.startsWith(QLatin1Char(':')))
        return QImage(path).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    return loadPhoto(path).image;
}

} // namespace

MontageSection::MontageSection(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    photomontageToolTitleLabel = new QLabel(this);
    photomontageToolTitleLabel->setContentsMargins(kLeftInset, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    _grid = new QWidget(scroll);
    _gridLayout = new QGridLayout(_grid);
    _gridLayout->setContentsMargins(kLeftInset, kSpacing, 0, kSpacing);
    _gridLayout->setSpacing(kSpacing);
    _gridLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setWidget(_grid);
    montageToolSaveButton = new QPushButton(this);
    montageToolSaveButton->setObjectName(QStringLiteral("montageSaveButton"));
    connect(montageToolSaveButton, &QPushButton::clicked, this,
            &MontageSection::saveMontagePressed);
    layout->addWidget(photomontageToolTitleLabel);
    layout->addWidget(scroll, 1);
    layout->addWidget(montageToolSaveButton, 0, Qt::AlignHCenter);
    photomontageToolTitleLabel->setText(qtTrId("Photomontage_Title"));
    montageToolSaveButton->setText(capitalizedWords(qtTrId("SaveAnyChanges_Save").toLower()));
    montageToolSaveButton->setToolTip(
        Shortcuts::withKey(qtTrId("Save_Montage_Tooltip"), Shortcut::Save));
    loadBackdrops();
}

// ---- the list

void MontageSection::loadBackdrops() {
    _lastSelectedIndex = 0;
    if (Settings::contains(SettingsKeys::PhotomontageImages)) {
        loadMontageItems();
        removeNonExistentMontageItems();
    } else {
        _items = builtInBackdrops();
    }
    // Written back at once: a first run, or a stored value that could not be used.
    saveMontageItems();
    reloadData();
}

// The built-in backdrops cannot be removed and always come first, whatever
// the stored list begins with; the user's own backdrops in it are kept, in order.
void MontageSection::loadMontageItems() {
    const QStringList stored = Settings::value(SettingsKeys::PhotomontageImages).toStringList();
    _items = builtInBackdrops();
    for (const QString& item : stored) {
        if (isUserItem(item))
            _items << item;
    }
}

void MontageSection::saveMontageItems() const {
    Settings::setValue(SettingsKeys::PhotomontageImages, _items);
}

void MontageSection::removeNonExistentMontageItems() {
    removeItems(missingItems());
}

QList<int> MontageSection::missingItems() const {
    QList<int> missing;
    for (int i = 0; i < _items.size(); ++i) {
        const QString path = montagePathWithItem(_items[i]);
        if (path.isEmpty() || !QFileInfo::exists(path))
            missing << i;
    }
    return missing;
}

// The selection and the backdrop on display stay on their items as the
// ones before them go; one that goes itself falls back to the first.
void MontageSection::removeItems(QList<int> indices) {
    if (indices.isEmpty())
        return;
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    const auto remaining = [&indices](int index) {
        if (indices.contains(index))
            return 0;
        return index - int(std::count_if(indices.begin(), indices.end(),
                                         [index](int gone) { return gone < index; }));
    };
    _selectedIndex = remaining(_selectedIndex);
    _lastSelectedIndex = remaining(_lastSelectedIndex);
    _shownIndex = remaining(_shownIndex);
    for (auto it = indices.crbegin(); it != indices.crend(); ++it)
        _items.removeAt(*it);
    saveMontageItems();
}

bool MontageSection::isUserItem(const QString& item) {
    return QDir::isAbsolutePath(item) && !item.startsWith(QLatin1Char(':'));
}

QString MontageSection::montagePathWithItem(const QString& item) {
    if (isUserItem(item))
        return item;
    const QString path = kBackdropResourcePrefix + item + QStringLiteral(".jpg");
    return !item.isEmpty() && QFileInfo::exists(path) ? path : QString();
}

// ---- the grid

void MontageSection::reloadData() {
    // A cell may be the one whose click or menu led here: it goes once that is over.
    for (BackdropTile* cell : std::as_const(_cells)) {
        _gridLayout->removeWidget(cell);
        cell->hide();
        cell->deleteLater();
    }
    _cells.clear();
    const int n = int(_items.size());
    for (int i = 0; i <= n; ++i) {
        BackdropTile* cell = i == n ? new AddBackdropTile(i, _grid)
                                    : new BackdropTile(i, montagePathWithItem(_items[i]),
                                                       isUserItem(_items[i]), _grid);
        cell->setSelected(i == _lastSelectedIndex);
        connect(cell, &BackdropTile::chosen, this, &MontageSection::openRecentPhoto);
        connect(cell, &BackdropTile::removeRequested, this, &MontageSection::removeItemAtIndex);
        _gridLayout->addWidget(cell, i / kColumns, i % kColumns);
        _cells << cell;
        if (i < n)
            requestThumbnail(cell);
    }
}

void MontageSection::requestThumbnail(BackdropTile* cell) {
    const QString path = cell->path();
    if (path.isEmpty())
        return;
    if (const QImage* cached = _thumbCache.object(path)) {
        cell->setThumbnail(*cached);
        return;
    }
    const int maxPixelSize = int(2 * BackdropTile::kItemSize * devicePixelRatioF());
    // The section may be going meanwhile: only the main thread looks at it.
    runInBackground(
        this, [path, maxPixelSize] { return makeThumbnail(path, maxPixelSize); },
        [this, path](const QImage& image) { thumbnailDidLoad(path, image); });
}

// Cells are re-made on every reload: the thumbnail goes to whichever cells
// show that path now.
void MontageSection::thumbnailDidLoad(const QString& path, const QImage& image) {
    if (image.isNull())
        return;
    _thumbCache.insert(path, new QImage(image));
    for (BackdropTile* cell : std::as_const(_cells)) {
        if (cell->path() == path)
            cell->setThumbnail(image);
    }
}

// ---- choosing

void MontageSection::showSelectedBackdrop() {
    if (_selectedIndex >= 0 && _selectedIndex < _items.size())
        showItem(_selectedIndex);
}

// A large photo of the user's takes a good part of a second to decode; the
// built-in backdrops are small and come at once.
void MontageSection::showItem(int index) {
    const QString item = _items[index];
    const QString path = montagePathWithItem(item);
    if (path.isEmpty() || !isUserItem(path)) {
        _backdropJob.cancel();
        backdropDidLoad(index, item, path.isEmpty() ? QImage() : loadBackdrop(path));
        return;
    }
    _backdropJob.run(
        [path] { return loadBackdrop(path); },
        [this, index, item](const QImage& image) { backdropDidLoad(index, item, image); });
}

// The list may have changed while the photo loaded: the item is looked for
// where it was first.
void MontageSection::backdropDidLoad(int index, const QString& item, const QImage& image) {
    if (index >= _items.size() || _items[index] != item)
        index = int(_items.indexOf(item));
    if (!image.isNull()) {
        if (index >= 0)
            _shownIndex = index;
        emit backdropChosen(image);
        return;
    }
    // The file is gone or cannot be read: it leaves the list with any other
    // that is gone, and the selection goes back to the backdrop the canvas keeps.
    QList<int> gone = missingItems();
    if (index >= 0 && isUserItem(item))
        gone << index;
    removeItems(gone);
    _selectedIndex = _lastSelectedIndex = _shownIndex;
    reloadData();
}

void MontageSection::openRecentPhoto(int index) {
    emit willChooseBackdrop();
    const int n = int(_items.size());
    if (index < 0 || index > n)
        return;
    for (BackdropTile* cell : std::as_const(_cells))
        cell->setSelected(cell->index() == index);
    if (index == n) {
        addBackdropFromOpenPanel(index);
        return;
    }
    _lastSelectedIndex = index;
    _selectedIndex = index;
    showItem(index);
}

void MontageSection::addBackdropFromOpenPanel(int index) {
    QStringList types = readableImageExtensions();
    for (const QString& extension : readableImageExtensions())
        types << extension.toUpper();
    const QUrl url = FilePanels::runOpenPanel({types, false, QString()}, window());
    if (url.isEmpty()) {
        reloadData();
        return;
    }
    _items << url.toLocalFile();
    saveMontageItems();
    _selectedIndex = _lastSelectedIndex = index;
    reloadData();
    showItem(index);
}

// The list as last saved is the one changed: it is the truth on disk.
void MontageSection::removeItemAtIndex(int index) {
    loadMontageItems();
    if (index < 0 || index >= _items.size() || !isUserItem(_items[index]))
        return;
    _items.removeAt(index);
    if (index <= _selectedIndex)
        --_selectedIndex;
    _lastSelectedIndex = _selectedIndex;
    openRecentPhoto(_selectedIndex);
    saveMontageItems();
    reloadData();
}

} // namespace tessivo
