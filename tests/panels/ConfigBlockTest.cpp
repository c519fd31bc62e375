// The bridge's four bytes from the panels and back: every mode-byte and address-byte form in both
// directions, and whole blocks. Panel states read as in support/PanelSnapshot.h.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BlockHex.h"
#include "PanelSetup.h"
#include "panels/ConfigBlock.h"
#include "support/DialogFixture.h"
#include "support/PanelSnapshot.h"

namespace pendrel::test {
namespace {

constexpr auto F1 = Panel::Function1;
constexpr auto F2 = Panel::Function2;
using M = SwitchMode;
using A = AddressType;
constexpr int None = kNoSelection;

struct ModeByteCase {
    std::optional<SwitchMode> mode;
    int scene;
    std::uint8_t expected;
};

TEST(ConfigBlock, ModeByteIsModePlusSixteenTimesSceneNibble)
{
    // clang-format off
    const ModeByteCase cases[] = {
        {M::TwoSwitchUpDownDimming, 0, 0x00}, {M::TwoSwitchOnOff, 0, 0x01},
        {M::SingleSwitchDimming, 0, 0x02}, {M::SingleSwitchOnOff, 7, 0x03},  // no scene in the byte
        {M::SingleLockingSwitchOnOff, 15, 0x06},
        {M::GoToScene, 0, 0x04}, {M::GoToScene, 3, 0x34}, {M::GoToScene, 15, 0xF4},
        {M::StepThroughScenes, 0, 0x15}, {M::StepThroughScenes, 3, 0x45}, {M::StepThroughScenes, 14, 0xF5},
        // Lists without a selection count as row -1.
        {M::GoToScene, None, 0xF4}, {M::StepThroughScenes, None, 0x05}, {std::nullopt, 5, 0x00},
    };
    // clang-format on
    for (const auto& c : cases) {
        SwitchSettings s;
        s.mode = c.mode;
        s.scene = c.scene;
        EXPECT_EQ(EncodeModeByte(s), c.expected)
            << "mode " << (c.mode ? static_cast<int>(*c.mode) : -1) << " scene row " << c.scene;
    }
}

struct AddressByteCase {
    std::optional<AddressType> type;
    int shortAddress;
    int group;
    std::uint8_t expected;
};

TEST(ConfigBlock, AddressByteTakesTheDaliForms)
{
    // clang-format off
    const AddressByteCase cases[] = {
        {A::All, 5, 3, 0xFF},
        {A::Single, 0, 3, 0x00}, {A::Single, 5, 3, 0x0A}, {A::Single, 63, 3, 0x7E},
        {A::Group, 5, 0, 0x80}, {A::Group, 5, 2, 0x84}, {A::Group, 5, 15, 0x9E},
        // Lists without a selection count as row -1; no checked radio gives 0x00.
        {A::Single, None, 3, 0xFE}, {A::Group, 5, None, 0xFE}, {std::nullopt, 5, 3, 0x00},
    };
    // clang-format on
    for (const auto& c : cases) {
        SwitchSettings s;
        s.addressType = c.type;
        s.shortAddress = c.shortAddress;
        s.group = c.group;
        EXPECT_EQ(EncodeAddressByte(s), c.expected)
            << "type " << (c.type ? static_cast<int>(*c.type) : -1) << " short " << c.shortAddress
            << " group " << c.group;
    }
}

struct EncodeCase {
    SwitchSettings one;
    SwitchSettings two;
    const char* block;
};

TEST(ConfigBlock, EncodesBothPanels)
{
    // clang-format off
    const EncodeCase cases[] = {
        // A two-switch mode takes both inputs: Function 2 is not read.
        {{M::TwoSwitchOnOff, 0, A::All, 0, 0}, {M::GoToScene, 9, A::Group, 0, 3}, "01 FF 00 00"},
        {{M::TwoSwitchUpDownDimming, 0, A::Single, 7, 0}, {M::SingleSwitchOnOff, 0, A::All, 0, 0}, "00 0E 00 00"},
        {{M::GoToScene, 3, A::Single, 5, 0}, {M::StepThroughScenes, 3, A::Group, 0, 2}, "34 0A 45 84"},
        {{M::SingleLockingSwitchOnOff, 0, A::Group, 0, 15}, {M::SingleSwitchDimming, 0, A::All, 0, 0}, "06 9E 02 FF"},
    };
    // clang-format on
    for (const auto& c : cases) {
        DialogFixture f;
        auto& panels = f.dlg.panels();
        UserSets(panels, F1, {M::SingleSwitchDimming, 0, A::All, 0, 0});  // so Function 2 takes input
        UserSets(panels, F2, c.two);
        UserSets(panels, F1, c.one);
        EXPECT_EQ(Hex(EncodeConfigBlock(panels)), c.block)
            << "panels " << Snapshot(f.c(), F1) << " | " << Snapshot(f.c(), F2);
    }
}

struct ApplyCase {
    std::vector<BridgeConfigBlock> blocks;  // applied in turn to the dialog as it starts
    const char* function1;
    const char* function2;
};

TEST(ConfigBlock, AppliesEachByteFormToThePanels)
{
    // clang-format off
    const ApplyCase cases[] = {
        // Function 1's mode byte. A two-switch mode keeps all of Function 2 disabled.
        {{{0x00, 0xFF, 0x02, 0xFF}}, "M0e Sgo0d RAe A0d G0d", "M0d Sgo0d RAd A0d G0d red"},
        {{{0x01, 0xFF, 0x02, 0xFF}}, "M1e Sgo0d RAe A0d G0d", "M0d Sgo0d RAd A0d G0d red"},
        {{{0x0A, 0xFF, 0x02, 0xFF}}, "M2e Sgo0d RAe A0d G0d", "M0e Sgo0d RAe A0d G0d green"},  // bit 3 ignored
        {{{0x06, 0xFF, 0x02, 0xFF}}, "M6e Sgo0d RAe A0d G0d", "M0e Sgo0d RAe A0d G0d green"},
        {{{0x34, 0xFF, 0x02, 0xFF}}, "M4e Sgo3e RAe A0d G0d", "M0e Sgo0d RAe A0d G0d green"},
        {{{0xF4, 0xFF, 0x02, 0xFF}}, "M4e Sgo15e RAe A0d G0d", "M0e Sgo0d RAe A0d G0d green"},
        {{{0x15, 0xFF, 0x02, 0xFF}}, "M5e Sst0e RAe A0d G0d", "M0e Sgo0d RAe A0d G0d green"},
        {{{0xF5, 0xFF, 0x02, 0xFF}}, "M5e Sst14e RAe A0d G0d", "M0e Sgo0d RAe A0d G0d green"},
        {{{0x05, 0xFF, 0x02, 0xFF}}, "M5e Sst-e RAe A0d G0d", "M0e Sgo0d RAe A0d G0d green"},
        // Mode 7 shows no mode and leaves Function 2's icon and radios; Function 2's step still runs.
        {{{0x07, 0xFF, 0x02, 0xFF}}, "M-e Sgo0d RAe A0d G0d", "M0e Sgo0d RAd A0d G0d red"},
        {{{0x4F, 0xFF, 0x45, 0x84}}, "M-e Sgo0d RAe A0d G0d", "M3d Sst3e RGd A0d G2e red"},
        // Function 2's mode byte.
        {{{0x02, 0xFF, 0x03, 0xFF}}, "M2e Sgo0d RAe A0d G0d", "M1e Sgo0d RAe A0d G0d green"},
        {{{0x02, 0xFF, 0x0E, 0xFF}}, "M2e Sgo0d RAe A0d G0d", "M4e Sgo0d RAe A0d G0d green"},
        {{{0x02, 0xFF, 0xF4, 0xFF}}, "M2e Sgo0d RAe A0d G0d", "M2e Sgo15e RAe A0d G0d green"},
        {{{0x02, 0xFF, 0x45, 0xFF}}, "M2e Sgo0d RAe A0d G0d", "M3e Sst3e RAe A0d G0d green"},
        {{{0x02, 0xFF, 0x05, 0xFF}}, "M2e Sgo0d RAe A0d G0d", "M3e Sst-e RAe A0d G0d green"},
        {{{0x02, 0xFF, 0x00, 0xFF}}, "M2e Sgo0d RAe A0d G0d", "M-e Sgo0d RAe A0d G0d green"},
        {{{0x02, 0xFF, 0x01, 0xFF}}, "M2e Sgo0d RAe A0d G0d", "M-e Sgo0d RAe A0d G0d green"},
        {{{0x02, 0xFF, 0x77, 0xFF}}, "M2e Sgo0d RAe A0d G0d", "M-e Sgo0d RAe A0d G0d green"},
        // Scene modes leave Function 2's mode list as Function 1's step left it.
        {{{0x07, 0xFF, 0x44, 0xFF}}, "M-e Sgo0d RAe A0d G0d", "M2d Sgo4e RAd A0d G0d red"},
        // Address bytes: bit 7 picks group or short address; the bits outside the form are ignored.
        {{{0x02, 0x00, 0x02, 0xFF}}, "M2e Sgo0d RSe A0e G0d", "M0e Sgo0d RAe A0d G0d green"},
        {{{0x02, 0x0B, 0x02, 0xFF}}, "M2e Sgo0d RSe A5e G0d", "M0e Sgo0d RAe A0d G0d green"},
        {{{0x02, 0x7F, 0x02, 0xFF}}, "M2e Sgo0d RSe A63e G0d", "M0e Sgo0d RAe A0d G0d green"},
        {{{0x02, 0x80, 0x02, 0xFF}}, "M2e Sgo0d RGe A0d G0e", "M0e Sgo0d RAe A0d G0d green"},
        {{{0x02, 0x9E, 0x02, 0xFF}}, "M2e Sgo0d RGe A0d G15e", "M0e Sgo0d RAe A0d G0d green"},
        {{{0x02, 0xFE, 0x02, 0xFF}}, "M2e Sgo0d RGe A0d G15e", "M0e Sgo0d RAe A0d G0d green"},
        {{{0x02, 0xA1, 0x02, 0xFF}}, "M2e Sgo0d RGe A0d G0e", "M0e Sgo0d RAe A0d G0d green"},
        {{{0x02, 0xE4, 0x02, 0x84}}, "M2e Sgo0d RGe A0d G2e", "M0e Sgo0d RGe A0d G2e green"},
        {{{0x02, 0xFF, 0x02, 0x7E}}, "M2e Sgo0d RAe A0d G0d", "M0e Sgo0d RSe A63e G0d green"},
        // The list not in use keeps its row.
        {{{0x02, 0x0A, 0x02, 0x9E}, {0x02, 0x84, 0x02, 0x0A}}, "M2e Sgo0d RGe A5d G2e", "M0e Sgo0d RSe A5e G15d green"},
        {{{0x02, 0x0A, 0x02, 0x9E}, {0x02, 0xFF, 0x02, 0xFF}}, "M2e Sgo0d RAe A5d G0d", "M0e Sgo0d RAe A0d G15d green"},
        // Examples of whole blocks.
        {{{0x35, 0x0A, 0x02, 0xFF}}, "M5e Sst2e RSe A5e G0d", "M0e Sgo0d RAe A0d G0d green"},
        {{{0x00, 0xFF, 0x00, 0x00}}, "M0e Sgo0d RAe A0d G0d", "M-d Sgo0d RSd A0d G0d red"},
        {{{0x01, 0x84, 0x45, 0x0A}}, "M1e Sgo0d RGe A0d G2e", "M3d Sst3d RSd A5d G0d red"},
        // Back from a two-switch block, Function 2 comes back whole.
        {{{0x00, 0xFF, 0x34, 0x0A}, {0x02, 0xFF, 0x34, 0x0A}}, "M2e Sgo0d RAe A0d G0d", "M2e Sgo3e RSe A5e G0d green"},
    };
    // clang-format on
    for (const auto& c : cases) {
        DialogFixture f;
        std::string applied;
        for (const auto& block : c.blocks) {
            ApplyConfigBlock(f.dlg.panels(), block);
            applied += Hex(block) + "; ";
        }
        EXPECT_EQ(Snapshot(f.c(), F1), c.function1) << "Function 1 after " << applied;
        EXPECT_EQ(Snapshot(f.c(), F2), c.function2) << "Function 2 after " << applied;
    }
}

TEST(ConfigBlock, ApplyUsesTheDialogsPrefixes)
{
    DialogFixture f;
    ApplyConfigBlock(f.dlg.panels(), {0x35, 0xFF, 0x44, 0xFF});
    EXPECT_EQ(f.c()[ControlId::Function1SceneList].rows.at(2), "From 0 to 3");
    EXPECT_EQ(f.c()[ControlId::Function2SceneList].rows.at(4), "Go to 4");

    f.dlg.panels().UseTexts(kGermanTexts);
    ApplyConfigBlock(f.dlg.panels(), {0x35, 0xFF, 0x44, 0xFF});
    EXPECT_EQ(f.c()[ControlId::Function1SceneList].rows.at(2), "Von 0 bis 3");
    EXPECT_EQ(f.c()[ControlId::Function2SceneList].rows.at(4), "Gehe zu 4");
}

}  // namespace
}  // namespace pendrel::test
