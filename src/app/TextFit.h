#pragma once
// How the labels that the dialog fills at run time keep their whole text, in every view: the
// right-aligned serial label may grow to the left, up to a small gap after the Connect button,
// and a text that is still too wide shrinks its font to the largest pixel size at which it fits.

#include <functional>

#include "app/DialogTemplate.h"

namespace pendrel {

// A control's box in dialog units.
struct DialogUnitBox {
    int x, y, width, height;
    bool operator==(const DialogUnitBox&) const = default;
};

// Gap kept between the Connect button and the serial label when the label takes room to its left.
inline constexpr int kSerialGapDialogUnits = 3;
// Smallest pixel size a fitted text shrinks to: below it no text is readable.
inline constexpr int kSmallestFittedPixelSize = 7;

// The box that control `t` of the main dialog may fill with its text: the template's box, wider
// to the left for the serial label.
DialogUnitBox TextBoxOf(const ControlTemplate& t);

// The largest pixel size from `pixelSize` down to kSmallestFittedPixelSize at which a text
// `textWidthAt(size)` pixels wide fits into `width` pixels. `textWidthAt` must grow with the size;
// it is called for a few sizes only, starting from the size at which a text in proportion would fit.
int FittedPixelSize(int pixelSize, int width, const std::function<int(int pixelSize)>& textWidthAt);

// The pixel size (em) at which a face whose cell, ascent plus descent, is `cellPerEm` ems tall fills
// a cell of `cellPixels`, to the nearest pixel: Windows sizes a font that is asked for by a positive
// height by its cell, not by its em. A `cellPerEm` that is not positive gives `cellPixels`.
int PixelSizeForCell(int cellPixels, double cellPerEm);

}  // namespace pendrel
