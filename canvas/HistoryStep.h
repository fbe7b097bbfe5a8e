#pragma once

namespace tessivo {

// An entry of the document's history: a brush stroke or a crop.
class HistoryStep {
public:
    virtual ~HistoryStep() = default;
};

} // namespace tessivo
