#pragma once

class QApplication;

// The dark, calm look of every Tessivo window (Fusion with a dark palette).
void applyDarkAppearance(QApplication& app);
