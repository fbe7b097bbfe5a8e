#pragma once

#include <QAbstractListModel>
#include <QPointer>

class AAPLImageCollection;
class AAPLImageFile;

// The filmstrip's rows: one per file of the collection, in its order. A
// thumbnail is asked for only when the strip paints its row, so the part on
// screen loads first and a long folder never loads all at once.
class LQThumbListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { URLRole = Qt::UserRole + 1 };

    explicit LQThumbListModel(AAPLImageCollection& collection, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    AAPLImageFile* imageFileAt(int row) const;

private:
    void previewDidLoad(AAPLImageFile* file);

    QPointer<AAPLImageCollection> _collection;
};
