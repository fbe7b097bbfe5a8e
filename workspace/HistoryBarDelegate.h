#pragma once

namespace tessivo {

// What the top bar tells the editing window. Every operation is optional.
class HistoryBarDelegate {
public:
    virtual ~HistoryBarDelegate() = default;
    virtual void saveButtonPressed() {}
};

} // namespace tessivo
