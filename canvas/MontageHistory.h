#pragma once

#include "MontageArrangement.h"

#include <QObject>

#include <cstdint>
#include <optional>
#include <vector>

namespace tessivo {

// The montage's own history: each finished move, scale, turn or flip of the
// cut-out is a step. It is apart from the document's history so that undoing
// in montage mode never reaches a stroke. Before the first step the layer has
// no arrangement: it is placed by default.
class MontageHistory : public QObject {
    Q_OBJECT
public:
    explicit MontageHistory(QObject* parent = nullptr);

    // The arrangement in effect; none before the first step.
    std::optional<MontageArrangement> current() const { return _states[size_t(_index)]; }
    // Records `arrangement` as the newest step, unless it is the one in effect.
    void record(const MontageArrangement& arrangement);
    bool canUndo() const { return _index > 0; }
    bool canRedo() const { return _index + 1 < int32_t(_states.size()); }
    bool undo();
    bool redo();
    // A new photo: no steps, no arrangement.
    void clear();

signals:
    void changed();

private:
    // The first state is "no arrangement".
    std::vector<std::optional<MontageArrangement>> _states{std::nullopt};
    int32_t _index = 0;
};

} // namespace tessivo
