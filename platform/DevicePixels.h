#pragma once

namespace tessivo {

// The largest device pixel ratio of the connected screens (1 without a
// display). Pictures decoded before it is known where they will show are
// decoded for the sharpest screen. Call on the GUI thread.
double highestDevicePixelRatio();

} // namespace tessivo
