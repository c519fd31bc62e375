#include "app/TextFit.h"

#include "panels/ControlIds.h"

namespace pendrel {

namespace {

const ControlTemplate* MainControl(int id)
{
    for (const ControlTemplate& t : MainDialogTemplate().controls)
        if (t.id == id) return &t;
    return nullptr;
}

}  // namespace

DialogUnitBox TextBoxOf(const ControlTemplate& t)
{
    DialogUnitBox box{t.x, t.y, t.width, t.height};
    if (t.id != ControlId::SerialLabel || &t != MainControl(ControlId::SerialLabel)) return box;
    if (const ControlTemplate* connect = MainControl(ControlId::Connect)) {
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
    int size = pixelSize;
    while (size > kSmallestFittedPixelSize && textWidthAt(size) > width) --size;
    return size;
}

}  // namespace pendrel
