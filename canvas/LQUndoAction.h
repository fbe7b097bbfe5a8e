#pragma once

// An entry of the document's history: a brush stroke or a crop.
class LQUndoAction {
public:
    virtual ~LQUndoAction() = default;
};
