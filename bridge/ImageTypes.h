#pragma once

#include <QFileInfo>
#include <QStringList>

namespace tessivo {

// The one answer to "is this a photo Tessivo opens?", by file name. The Open
// panel, drops, folders and the desktop file's MIME list all follow it, so a
// file one of them offers is never refused by another. Whether the bytes
// really decode is the decoder's question, not this one.

// Tessivo's photo types that this machine's Qt can read, as lower-case file
// suffixes in the order the Open panel lists them.
QStringList readableImageExtensions();

// True for a file (not a folder) whose suffix, in any letter case, is one of
// readableImageExtensions().
bool isReadableImageFile(const QFileInfo& info);

} // namespace tessivo
