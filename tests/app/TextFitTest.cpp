// The rule by which every view keeps the serial label's text whole.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pendrel::test
