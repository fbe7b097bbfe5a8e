/*
 * Keeps the montage's steps as a list with an index that undo and redo move along.
 */
#include "MontageHistory.h"

namespace tessivo {

MontageHistory::MontageHistory(QObject* parent) : QObject(parent) {
}

void MontageHistory::record(const MontageArrangement& arrangement) {
    if (current() == arrangement)
        return;
    // Drops undone steps: with none, A and B at index 1, resizing to 2 keeps none and A, and the
    // new step lands at index 2.
    _states.resize(size_t(_index) + 1);
    _states.push_back(arrangement);
    ++_index;
    emit changed();
}

bool MontageHistory::undo() {
    if (!canUndo())
        return false;
    --_index;
    emit changed();
    return true;
}

bool MontageHistory::redo() {
    if (!canRedo())
        return false;
    ++_index;
    emit changed();
    return true;
}

void MontageHistory::clear() {
    if (_states.size() == 1)
        return;
    _states = {std::nullopt};
    _index = 0;
    emit changed();
}

} // namespace tessivo
