#pragma once
// What one function input does: its mode, scene and DALI addressing.

#include <array>
#include <optional>

#include "panels/Controls.h"

namespace pendrel {

// The number is what the bridge stores.
enum class SwitchMode : int {
    TwoSwitchUpDownDimming = 0,
    TwoSwitchOnOff = 1,
    SingleSwitchDimming = 2,
    SingleSwitchOnOff = 3,
    GoToScene = 4,
    StepThroughScenes = 5,
    SingleLockingSwitchOnOff = 6,
};
inline constexpr int kModeCount = 7;

// Modes 0 and 1 take both inputs of the bridge.
constexpr bool IsTwoSwitchMode(SwitchMode mode)
{
    return mode == SwitchMode::TwoSwitchUpDownDimming || mode == SwitchMode::TwoSwitchOnOff;
}

enum class AddressType : int { All = 0, Single = 1, Group = 2 };

// The settings of one panel, read from its controls at the moment of use. Rows are list rows;
// kNoSelection (-1) stands for a list without selection.
struct SwitchSettings {
    std::optional<SwitchMode> mode;
    int scene = kNoSelection;
    std::optional<AddressType> addressType;
    int shortAddress = kNoSelection;
    int group = kNoSelection;
};

}  // namespace pendrel
