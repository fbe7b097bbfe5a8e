#pragma once

#include <QUrl>
#include <QWidget>

class QHBoxLayout;

namespace tessivo {

// The folder shown, as a row of buttons from the file-system root down to it;
// a click on any of them goes to that folder.
class PathBar : public QWidget {
    Q_OBJECT
public:
    explicit PathBar(QWidget* parent = nullptr);

    void setURL(const QUrl& folderURL);
    QUrl url() const { return _url; }

signals:
    void pathItemClicked(const QUrl& folderURL);

private:
    QHBoxLayout* _row;
    QUrl _url;
};

} // namespace tessivo
