#pragma once

namespace tessivo {

// Whether the home hub shows the bundled samples instead of recent files.
// It outlives each hub window: the hub turns it on when it has nothing
// recent to show, opening a photo of the user's turns it off, and nothing is
// recorded as recent while it is on; the filmstrip keeps its folder
// controls off meanwhile.
class SamplePhotos {
public:
    bool enabled() const { return _enabled; }
    void enable() { _enabled = true; }
    void disable() { _enabled = false; }

private:
    bool _enabled = false;
};

} // namespace tessivo
