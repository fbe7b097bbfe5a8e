/*
 * Presents a folder's photo list to Qt's views without keeping a copy: rows and data are read from
 * the collection on each call. The collection's signals around a change become the model's begin
 * and end calls, and a loaded preview becomes dataChanged. Once the collection is destroyed, the
 * model has no rows.
 */
#include "FilmstripModel.h"

#include "FolderPhoto.h"
#include "FolderPhotos.h"

namespace tessivo {

FilmstripModel::FilmstripModel(FolderPhotos& collection, QObject* parent)
    : QAbstractListModel(parent), _collection(&collection) {
    // Qt needs the begin call while the list still has its old rows and the end call after the
    // change.
    connect(&collection, &FolderPhotos::imageFilesWillInsert, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(&collection, &FolderPhotos::imageFilesInserted, this, &FilmstripModel::endInsertRows);
    connect(&collection, &FolderPhotos::imageFileWillRemove, this,
            [this](int index) { beginRemoveRows({}, index, index); });
    connect(&collection, &FolderPhotos::imageFileRemoved, this, &FilmstripModel::endRemoveRows);
    connect(&collection, &FolderPhotos::imageFilePreviewDidLoad, this,
            &FilmstripModel::previewDidLoad);
}

int FilmstripModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !_collection)
        return 0;
    return static_cast<int>(_collection->imageFiles().size());
}

FolderPhoto* FilmstripModel::imageFileAt(int row) const {
    if (!_collection || row < 0 || row >= rowCount())
        return nullptr;
    return _collection->imageFiles().at(row);
}

QVariant FilmstripModel::data(const QModelIndex& index, int role) const {
    FolderPhoto* file = imageFileAt(index.row());
    if (!file)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return file->filename();
    case Qt::ToolTipRole:
        return file->url().toLocalFile();
    case Qt::DecorationRole:
        // Asks again on each read and returns whatever image the file holds now; previewDidLoad
        // later makes the view read the row again.
        file->requestPreviewImage();
        return file->previewImage();
    case URLRole:
        return file->url();
    case PreviewFailedRole:
        return file->previewFailed();
    default:
        return {};
    }
}

void FilmstripModel::previewDidLoad(FolderPhoto* file) {
    // A photo no longer in the list gives -1 and is ignored.
    const int row = _collection ? static_cast<int>(_collection->imageFiles().indexOf(file)) : -1;
    if (row < 0)
        return;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::DecorationRole, PreviewFailedRole});
}

} // namespace tessivo
