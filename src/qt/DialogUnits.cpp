#include "qt/DialogUnits.h"

#include <QFontMetrics>

namespace pendrel::qt {

namespace {

// Windows' MulDiv: rounds half away from zero.
int MulDiv(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    return static_cast<int>((product + denominator / 2) / denominator);
}

}  // namespace

DialogBaseUnits BaseUnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // (width / 26 + 1) / 2 is the average of 52 letters, rounded as Windows does.
    return {(letters / 26 + 1) / 2, metrics.height()};
}

QRect ToPixels(const DialogBaseUnits& base, int x, int y, int width, int height)
{
    return {MulDiv(x, base.x, 4), MulDiv(y, base.y, 8), MulDiv(width, base.x, 4),
            MulDiv(height, base.y, 8)};
}

}  // namespace pendrel::qt
