// The rules by which every view keeps the serial label's text whole and sizes the device labels.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "app/TextFit.h"
#include "panels/ControlIds.h"

namespace pendrel::test {
namespace {

const ControlTemplate& Main(int id)
{
    for (const ControlTemplate& t : MainDialogTemplate().controls)
        if (t.id == id) return t;
    throw std::logic_error("no such control");
}

TEST(TextFit, OnlyTheSerialLabelGrowsAndItStopsShortOfConnect)
{
    const ControlTemplate& connect = Main(ControlId::Connect);
    const DialogUnitBox serial = TextBoxOf(Main(ControlId::SerialLabel));
    EXPECT_EQ(serial.x, connect.x + connect.width + kSerialGapDialogUnits) << "the serial label's left edge";
    EXPECT_EQ(serial.x + serial.width, 185) << "its right edge stays where the template has it";
    EXPECT_EQ(serial.y, 32);
    const ControlTemplate& label = Main(ControlId::DongleLabel);
    EXPECT_EQ(TextBoxOf(label), (DialogUnitBox{label.x, label.y, label.width, label.height})) << "other labels keep their box";
}

TEST(TextFit, ShrinksOnlyAsFarAsTheTextNeeds)
{
    const auto sixPerPixel = [](int size) { return size * 6; };  // a text 6 times as wide as its size
    const struct {
        int size, width, expected;
    } cases[] = {
        {11, 100, 11},  // fits as it is
        {11, 66, 11},   // just fits
        {11, 65, 10},   // one pixel smaller
        {11, 43, 7},    // down to the smallest size
        {11, 10, 7},    // never below it, even when it does not fit
        {5, 10, 5},     // a text already smaller stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(FittedPixelSize(c.size, c.width, sixPerPixel), c.expected) << "size " << c.size << " in " << c.width << " px";
}

TEST(TextFit, FindsTheLargestSizeThatFitsWhenWidthsAreOutOfProportion)
{
    // "USB-Dongle:" in a bold sans face, as measured from 7 to 22 px: hinting rounds each glyph.
    const int measured[] = {49, 57, 64, 71, 78, 85, 92, 99, 106, 113, 120, 127, 134, 141, 148, 156};
    const auto bold = [&](int size) { return measured[size - 7]; };
    // A text whose width jumps at one size (a wider glyph form), so the proportional guess is off.
    const auto stepped = [](int size) { return size * 5 + (size >= 15 ? 20 : 0); };
    const struct {
        const char* text;
        std::function<int(int)> widthAt;
        int size, width, expected;
    } cases[] = {
        {"bold", bold, 22, 128, 18},  {"bold", bold, 22, 127, 18}, {"bold", bold, 22, 126, 17},
        {"bold", bold, 22, 155, 21},  {"bold", bold, 22, 49, 7},   {"bold", bold, 22, 30, 7},
        {"stepped", stepped, 22, 90, 14}, {"stepped", stepped, 22, 95, 15}, {"stepped", stepped, 22, 129, 21},
    };
    for (const auto& c : cases) {
        int linear = c.size;  // what a search one pixel at a time finds
        while (linear > kSmallestFittedPixelSize && c.widthAt(linear) > c.width) --linear;
        ASSERT_EQ(linear, c.expected) << "the table's own expectation for " << c.text << " in " << c.width << " px";
        EXPECT_EQ(FittedPixelSize(c.size, c.width, c.widthAt), c.expected) << c.text << " in " << c.width << " px";
    }
}

TEST(TextFit, MeasuresOnlyAFewSizes)
{
    // Each size measured opens a font: a text in proportion to its size is measured at most three times.
    for (const int width : {150, 128, 100, 60}) {
        int measured = 0;
        (void)FittedPixelSize(22, width, [&](int size) { ++measured; return size * 7; });
        EXPECT_LE(measured, 3) << "sizes measured to fit into " << width << " px";
    }
}

TEST(TextFit, SizesAFontByItsCellAsWindowsDoes)
{
    const struct {
        const char* face;
        double cellPerEm;  // (ascent + descent) / em of the face
        int expected;      // em in pixels for a 22-pixel cell
    } cases[] = {
        {"Liberation Sans", 2288.0 / 2048, 20},  // 19.7
        {"DejaVu Sans", 2384.0 / 2048, 19},      // 18.9
        {"Segoe UI", 2724.0 / 2048, 17},         // 16.5: rounds up at the half
        {"cell as tall as the em", 1.0, 22},
        {"no face measured", 0.0, 22},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PixelSizeForCell(kDeviceLabelCellHeight, c.cellPerEm), c.expected) << c.face;
}

}  // namespace
}  // namespace pendrel::test
