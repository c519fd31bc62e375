// Encoding and applying agree with each other over whole spaces of states and blocks.
//
// Both properties lean on how the block is built: Function 1's bytes depend on Function 1 alone,
// and Function 2's on Function 2 and on whether Function 1 takes both inputs. So every state (or
// byte pair) of each panel is checked, each meeting a varying partner in the other panel, rather
// than the full product of the two.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "BlockHex.h"
#include "PanelSetup.h"
#include "panels/ConfigBlock.h"
#include "panels/ControlIds.h"
#include "support/DialogFixture.h"
#include "support/PanelSnapshot.h"

namespace pendrel::test {
namespace {

constexpr auto F1 = Panel::Function1;
constexpr auto F2 = Panel::Function2;

std::string Panels(const Controls& c) { return Snapshot(c, F1) + " | " + Snapshot(c, F2); }

// Stops a property after a few failures instead of reporting thousands.
struct FailureBudget {
    int left = 5;
    bool Spent() const { return left <= 0; }
};

TEST(ConfigBlockProperty, EncodeApplyEncodeKeepsTheBlockOfEveryReachableState)
{
    DialogFixture f;
    FunctionPanels& panels = f.dlg.panels();
    const std::vector<SwitchSettings> ones = ReachableSettings(F1);
    const std::vector<SwitchSettings> twos = ReachableSettings(F2);
    FailureBudget budget;
    int checked = 0;

    const auto check = [&](const SwitchSettings& one, const SwitchSettings& two) {
        // Function 2 takes input only while Function 1 is in a single-switch mode.
        UserSets(panels, F1, {SwitchMode::SingleSwitchDimming, 0, AddressType::All, 0, 0});
        UserSets(panels, F2, two);
        UserSets(panels, F1, one);
        const BridgeConfigBlock block = EncodeConfigBlock(panels);
        const std::string before = Panels(f.c());
        ApplyConfigBlock(panels, block);
        const BridgeConfigBlock again = EncodeConfigBlock(panels);
        ++checked;
        if (again != block) {
            ADD_FAILURE() << "block " << Hex(block) << " came back as " << Hex(again) << "\n  from "
                          << before << "\n  shown " << Panels(f.c());
            --budget.left;
        }
    };

    for (std::size_t i = 0; i < ones.size() && !budget.Spent(); ++i) check(ones[i], twos[i % twos.size()]);
    // Every Function 2 state under every Function 1 mode, two-switch modes included.
    for (std::size_t j = 0; j < twos.size() && !budget.Spent(); ++j) {
        for (int mode = 0; mode < kModeCount; ++mode) {
            SwitchSettings one = ones[(j * 31 + mode) % ones.size()];
            one.mode = static_cast<SwitchMode>(mode);
            one.scene = static_cast<int>(j % 15);
            check(one, twos[j]);
        }
    }
    EXPECT_EQ(checked, static_cast<int>(ones.size() + twos.size() * kModeCount)) << "states left unchecked";
}

// What Apply can change, cheap to take and compare (it allocates nothing, which keeps the
// sanitizer build quick): every control of both panels, with a list's rows stood for by their
// count and a hash of their first and last text.
class PanelControls {
public:
    explicit PanelControls(const Controls& c)
    {
        std::size_t n = 0;
        const auto add = [&](int id) {
            const ControlState& s = c[id];
            const std::hash<std::string> hash;
            const std::size_t rowsHash = s.rows.empty() ? 0 : hash(s.rows.front()) * 31 + hash(s.rows.back());
            controls_[n++] = {id, s.enabled, s.selected, s.checked, s.icon, s.rows.size(), rowsHash};
        };
        for (Panel panel : kPanels) {
            const PanelBinding& b = BindingOf(panel);
            for (int id : {b.modeList, b.sceneList, b.shortAddressList, b.groupList}) add(id);
            for (int id : b.radios) add(id);
        }
        add(ControlId::Function2StateIcon);
    }
    bool operator==(const PanelControls&) const = default;

    // The ids of the controls that differ, for a failure message.
    std::string Differing(const PanelControls& other) const
    {
        std::string ids;
        for (std::size_t i = 0; i < controls_.size(); ++i)
            if (!(controls_[i] == other.controls_[i])) ids += std::to_string(controls_[i].id) + " ";
        return ids;
    }

private:
    struct Control {
        int id;
        bool enabled;
        int selected;
        bool checked;
        int icon;
        std::size_t rows;
        std::size_t rowsHash;
        bool operator==(const Control&) const = default;
    };
    std::array<Control, 2 * 7 + 1> controls_{};  // per panel four lists and three radios; the icon
};

// Mode bytes whose low bits name a single-switch mode, with every value of bit 3 and the nibble.
std::vector<std::uint8_t> SingleSwitchModeBytes()
{
    std::vector<std::uint8_t> bytes;
    for (int b = 0; b < 256; ++b)
        if ((b & 7) >= 2 && (b & 7) <= 6) bytes.push_back(static_cast<std::uint8_t>(b));
    return bytes;
}

TEST(ConfigBlockProperty, ApplyEncodeApplyShowsTheSameAsOneApply)
{
    DialogFixture f;
    FunctionPanels& panels = f.dlg.panels();
    const std::vector<std::uint8_t> modes = SingleSwitchModeBytes();
    ASSERT_EQ(modes.size(), 160u);
    // Every (mode byte, address byte) pair of Function 1, with Function 2's pairs walked in a
    // scrambled order (a step coprime to the count), so each of its pairs comes up once too.
    const std::size_t pairs = modes.size() * 256;
    constexpr std::size_t kStride = 7919;
    FailureBudget budget;

    // Each case starts where the one before ended, so the lists not in use carry varied rows.
    for (std::size_t i = 0; i < pairs && !budget.Spent(); ++i) {
        const std::size_t j = (i * kStride + 1) % pairs;
        const BridgeConfigBlock block{modes[i / 256], static_cast<std::uint8_t>(i % 256), modes[j / 256],
                                      static_cast<std::uint8_t>(j % 256)};
        ApplyConfigBlock(panels, block);
        const PanelControls once(f.c());
        const BridgeConfigBlock encoded = EncodeConfigBlock(panels);
        ApplyConfigBlock(panels, encoded);
        if (const PanelControls twice(f.c()); !(twice == once)) {
            ADD_FAILURE() << "block " << Hex(block) << " encoded as " << Hex(encoded) << " changed controls "
                          << once.Differing(twice) << "\n  now " << Panels(f.c());
            --budget.left;
        }
    }
}

}  // namespace
}  // namespace pendrel::test
