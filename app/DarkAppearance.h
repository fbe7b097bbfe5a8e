#pragma once

class QApplication;

namespace tessivo {

// The dark, calm look of every Tessivo window (Fusion with a dark palette).
void applyDarkAppearance(QApplication& app);

} // namespace tessivo
