#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

namespace tessivo {

// A view that takes photos and folders dropped from the file manager and
// asks the application to open them. It never shows what was dropped.
class PhotoDropArea : public QWidget {
    Q_OBJECT
public:
    static inline const QString ApplicationOpenFileNotification =
        QStringLiteral("ApplicationOpenFileNotification");

    explicit PhotoDropArea(QWidget* parent = nullptr);

    // The dragged item the view would open: a folder, or a file of a readable
    // photo type (see ImageTypes). Empty when it refuses the drag.
    static QUrl acceptedUrl(const QList<QUrl>& urls);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

} // namespace tessivo
