#pragma once
// Dialog units to pixels, as Windows converts them: the horizontal base is the average width of
// A-Z a-z in the dialog font, the vertical base its height; x * base / 4, y * base / 8.

#include <QFont>
#include <QRect>

namespace pendrel::qt {

struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};

DialogBaseUnits BaseUnitsOf(const QFont& font);
QRect ToPixels(const DialogBaseUnits& base, int x, int y, int width, int height);

}  // namespace pendrel::qt
