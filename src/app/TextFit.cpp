#include "app/TextFit.h"

#include <algorithm>
#include <cmath>

#include "panels/ControlIds.h"

namespace pendrel {

DialogUnitBox TextBoxOf(const ControlTemplate& t)
{
    DialogUnitBox box{t.x, t.y, t.width, t.height};
    if (t.id != ControlId::SerialLabel || &t != MainDialogControl(ControlId::SerialLabel)) return box;
    if (const ControlTemplate* connect = MainDialogControl(ControlId::Connect)) {
        const int left = connect->x + connect->width + kSerialGapDialogUnits;
        if (left < box.x) {
            box.width += box.x - left;
            box.x = left;
        }
    }
    return box;
}

int FittedPixelSize(int pixelSize, int width, const std::function<int(int pixelSize)>& textWidthAt)
{
    if (pixelSize <= kSmallestFittedPixelSize) return pixelSize;
    const int full = textWidthAt(pixelSize);
    if (full <= width) return pixelSize;
    // Each size measured opens a font, which is most of the cost of fitting. A text's width grows
    // about in proportion to its size, so start at the size where it would just fit and step from
    // there to the largest size that fits: two or three sizes measured instead of one per pixel.
    const long long estimate = static_cast<long long>(pixelSize) * std::max(width, 0) / full;
    int size = static_cast<int>(std::clamp<long long>(estimate, kSmallestFittedPixelSize, pixelSize - 1));
    if (textWidthAt(size) <= width) {
        while (size + 1 < pixelSize && textWidthAt(size + 1) <= width) ++size;
        return size;
    }
    while (size > kSmallestFittedPixelSize && textWidthAt(--size) > width) {}
    return size;
}

int PixelSizeForCell(int cellPixels, double cellPerEm)
{
    if (!(cellPerEm > 0)) return cellPixels;
    return std::max(1, static_cast<int>(std::lround(cellPixels / cellPerEm)));
}

}  // namespace pendrel
