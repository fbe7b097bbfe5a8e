#pragma once

#include <QByteArray>
#include <QString>

namespace tessivo {

// File names on Linux are bytes, and Qt replaces bytes that are not UTF-8
// when it turns them into text. Here such a byte becomes a lone surrogate
// (U+DC80 + byte) and turns back into itself, so that a name from the
// command line reaches the file system as it was given.
QString fileNameText(const QByteArray& bytes);
QByteArray fileNameBytes(const QString& text);
// Whether Qt's own file classes reach the file `text` names.
bool isQtFileName(const QString& text);
// `text` as a message shows it on one line: quoted, with escapes, when it
// holds control characters or bytes that are not UTF-8.
QString shownFileName(const QString& text);

} // namespace tessivo
