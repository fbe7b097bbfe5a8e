/*
 * Rebuilds a row of folder buttons whenever a folder is set; a click only emits that button's
 * folder and leaves the bar as it is.
 */
#include "PathBar.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLayoutItem>
#include <QToolButton>

namespace tessivo {

PathBar::PathBar(QWidget* parent) : QWidget(parent), _row(new QHBoxLayout(this)) {
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(0);
    // This stretch stays the last item and keeps the buttons to the left; setURL clears down to
    // it.
    _row->addStretch(1);
}

void PathBar::setURL(const QUrl& folderURL) {
    _url = folderURL;
    while (_row->count() > 1) {
        QLayoutItem* item = _row->takeAt(0);
        delete item->widget();
        delete item;
    }
    QStringList folders;
    // Walks upwards until cdUp fails, as at the root: /a/b gives /, /a, /a/b. An empty URL gives
    // no buttons.
    for (QDir dir(folderURL.toLocalFile()); !folderURL.isEmpty();) {
        folders.prepend(dir.absolutePath());
        if (!dir.cdUp())
            break;
    }
    int position = 0;
    for (const QString& folder : folders) {
        auto* button = new QToolButton(this);
        const QString name = QDir(folder).dirName();
        button->setText(name.isEmpty() ? QStringLiteral("/") : name + QStringLiteral(" ›"));
        button->setToolTip(folder);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this,
                [this, folder] { emit pathItemClicked(QUrl::fromLocalFile(folder)); });
        _row->insertWidget(position++, button);
    }
}

} // namespace tessivo
