/*
 * Passes an image collection's change signals on as Qt model notifications and answers the view's
 * queries straight from the collection, with no copy of the rows. Asking for a row's decoration
 * also asks the file for its preview; once the collection reports that preview loaded, the row is
 * announced as changed, so the view asks again.
 */
#include "LQThumbListModel.h"

#include "AAPLImageCollection.h"
#include "AAPLImageFile.h"

LQThumbListModel::LQThumbListModel(AAPLImageCollection& collection, QObject* parent)
    : QAbstractListModel(parent), _collection(&collection) {
    // Qt needs the begin call before the rows change and the end call after it, so each pair of
    // signals must enclose its change.
    connect(&collection, &AAPLImageCollection::imageFilesWillInsert, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(&collection, &AAPLImageCollection::imageFilesInserted, this,
            &LQThumbListModel::endInsertRows);
    connect(&collection, &AAPLImageCollection::imageFileWillRemove, this,
            [this](int index) { beginRemoveRows({}, index, index); });
    connect(&collection, &AAPLImageCollection::imageFileRemoved, this,
            &LQThumbListModel::endRemoveRows);
    connect(&collection, &AAPLImageCollection::imageFilePreviewDidLoad, this,
            &LQThumbListModel::previewDidLoad);
}

int LQThumbListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so a valid parent has no children. A destroyed collection nulls the
    // QPointer and counts as zero rows.
    if (parent.isValid() || !_collection)
        return 0;
    return static_cast<int>(_collection->imageFiles().size());
}

AAPLImageFile* LQThumbListModel::imageFileAt(int row) const {
    if (!_collection || row < 0 || row >= rowCount())
        return nullptr;
    return _collection->imageFiles().at(row);
}

QVariant LQThumbListModel::data(const QModelIndex& index, int role) const {
    AAPLImageFile* file = imageFileAt(index.row());
    if (!file)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return file->filename();
    case Qt::ToolTipRole:
        return file->url().toLocalFile();
    case Qt::DecorationRole:
        file->requestPreviewImage();
        return file->previewImage();
    case URLRole:
        return file->url();
    default:
        return {};
    }
}

void LQThumbListModel::previewDidLoad(AAPLImageFile* file) {
    const int row = _collection ? static_cast<int>(_collection->imageFiles().indexOf(file)) : -1;
    // The file may have left the collection before its preview arrived; indexOf then gives -1.
    if (row < 0)
        return;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::DecorationRole});
}
