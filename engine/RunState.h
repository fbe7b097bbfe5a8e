#pragma once

namespace tessivo {

// Whether a cut-out run is in progress. The engine asks before it finishes a
// run so that a cancelled run neither smooths nor announces anything.
class RunState {
public:
    virtual ~RunState() = default;
    virtual bool isRunInProgress() const = 0;
};

} // namespace tessivo
