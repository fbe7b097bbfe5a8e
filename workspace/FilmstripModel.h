#pragma once

#include <QAbstractListModel>
#include <QPointer>

namespace tessivo {

class FolderPhotos;
class FolderPhoto;

// The filmstrip's rows: one per file of the collection, in its order. A
// thumbnail is asked for only when the strip paints its row, so the part on
// screen loads first and a long folder never loads all at once.
class FilmstripModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        URLRole = Qt::UserRole + 1,
        // Whether the file was read and did not decode.
        PreviewFailedRole,
    };

    explicit FilmstripModel(FolderPhotos& collection, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    FolderPhoto* imageFileAt(int row) const;

private:
    void previewDidLoad(FolderPhoto* file);

    QPointer<FolderPhotos> _collection;
};

} // namespace tessivo
