#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

namespace tessivo {

// A view that takes photos and folders dropped from the file manager and
// signals them for opening. It never shows what was dropped.
class PhotoDropArea : public QWidget {
    Q_OBJECT
public:
    explicit PhotoDropArea(QWidget* parent = nullptr);

    // The dragged item the view would open: a folder, or a file of a readable
    // photo type (see ImageTypes). Empty when it refuses the drag.
    static QUrl acceptedUrl(const QList<QUrl>& urls);

signals:
    // A photo or folder was dropped here, to be opened as a request from outside.
    void photoDropped(const QUrl& url);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

} // namespace tessivo
