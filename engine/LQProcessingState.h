#pragma once

// Whether a cut-out run is in progress. The engine asks before it finishes a
// run so that a cancelled run neither smooths nor announces anything.
class LQProcessingState {
public:
    virtual ~LQProcessingState() = default;
    virtual bool getTileManagerIsProcessing() const = 0;
};
