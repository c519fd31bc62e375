#include "panels/ConfigBlock.h"

namespace pendrel {

namespace {

constexpr std::uint8_t kModeMask = 0x07;
constexpr int kSceneShift = 4;
constexpr int kSceneUnit = 1 << kSceneShift;
constexpr std::uint8_t kAllDevices = 0xFF;
constexpr std::uint8_t kGroupFlag = 0x80;
constexpr int kGroupRowBits = 0xC0;  // (group | 0xC0) * 2 keeps 0x80 once taken modulo 256
constexpr std::uint8_t kShortAddressMask = 0x3F;
constexpr std::uint8_t kGroupMask = 0x0F;

// Byte arithmetic is modulo 256, which is how row -1 turns into nibble 15 or address 0xFE.
constexpr std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value); }

int SceneNibble(std::uint8_t modeByte) { return modeByte >> kSceneShift; }

// The address step of either panel. `mayEnable` is false for Function 2 while Function 1 holds a
// two-switch mode: its lists are set but stay disabled.
void ApplyAddress(Controls& c, Panel panel, std::uint8_t address, bool mayEnable)
{
    const PanelBinding& b = BindingOf(panel);
    if (address == kAllDevices) {
        c.CheckRadio(b.radios, static_cast<int>(AddressType::All));
        c.Enable(b.shortAddressList, false);
        c.Enable(b.groupList, false);
    } else if ((address & kGroupFlag) != 0) {
        c.CheckRadio(b.radios, static_cast<int>(AddressType::Group));
        c.Enable(b.shortAddressList, false);
        c.SelectRow(b.groupList, (address >> 1) & kGroupMask);
        if (mayEnable) c.Enable(b.groupList, true);
    } else {
        c.CheckRadio(b.radios, static_cast<int>(AddressType::Single));
        c.SelectRow(b.shortAddressList, (address >> 1) & kShortAddressMask);
        if (mayEnable) c.Enable(b.shortAddressList, true);
        c.Enable(b.groupList, false);
    }
}

// Function 1's mode step. Returns false when it leaves Function 1 in a two-switch mode.
bool ApplyFunction1Mode(FunctionPanels& panels, std::uint8_t modeByte)
{
    Controls& c = panels.controls();
    const PanelBinding& b = BindingOf(Panel::Function1);
    c.SelectRow(b.modeList, modeByte & kModeMask);  // 7: no such row, no selection
    c.Enable(b.sceneList, false);

    const auto mode = ModeOfRow(Panel::Function1, c[b.modeList].selected);
    if (!mode) return true;
    if (IsTwoSwitchMode(*mode)) {
        c.Enable(b.sceneList, false);
        panels.DisableFunction2Panel();
        return false;
    }
    panels.EnableFunction2Basics();
    if (*mode == SwitchMode::GoToScene) {
        panels.FillGoToSceneList(Panel::Function1);
        c.SelectRow(b.sceneList, SceneNibble(modeByte));
        c.Enable(b.sceneList, true);
    } else if (*mode == SwitchMode::StepThroughScenes) {
        panels.FillStepSceneList(Panel::Function1);
        c.SelectRow(b.sceneList, SceneNibble(modeByte) - 1);  // nibble 0: no selection
        c.Enable(b.sceneList, true);
    } else {
        // Function 2's mode step sets this list again from its own byte.
        c.Enable(BindingOf(Panel::Function2).sceneList, false);
    }
    return true;
}

void ApplyFunction2Mode(FunctionPanels& panels, std::uint8_t modeByte, bool mayEnable)
{
    Controls& c = panels.controls();
    const PanelBinding& b = BindingOf(Panel::Function2);
    const int row = (modeByte & kModeMask) - b.firstMode;  // modes 0, 1 and 7 have no row
    c.SelectRow(b.modeList, row);
    c.Enable(b.sceneList, false);

    const auto mode = ModeOfRow(Panel::Function2, row);
    if (!mode) return;
    if (*mode == SwitchMode::GoToScene) {
        if (mayEnable) c.Enable(b.sceneList, true);
        panels.FillGoToSceneList(Panel::Function2);
        c.SelectRow(b.sceneList, SceneNibble(modeByte));
    } else if (*mode == SwitchMode::StepThroughScenes) {
        if (mayEnable) c.Enable(b.sceneList, true);
        panels.FillStepSceneList(Panel::Function2);
        c.SelectRow(b.sceneList, SceneNibble(modeByte) - 1);
    } else {
        // Only the single-switch modes enable the mode list here; for the scene modes it stays as
        // Function 1's step left it.
        c.Enable(b.sceneList, false);
        if (mayEnable) c.Enable(b.modeList, true);
    }
}

}  // namespace

std::uint8_t EncodeModeByte(const SwitchSettings& settings)
{
    if (!settings.mode) return 0;
    const int mode = static_cast<int>(*settings.mode);
    const int scene = RowForEncoding(settings.scene);
    switch (*settings.mode) {
    case SwitchMode::GoToScene: return Byte(mode | Byte(scene * kSceneUnit));
    case SwitchMode::StepThroughScenes: return Byte(mode | Byte((scene + 1) * kSceneUnit));
    default: return Byte(mode);
    }
}

std::uint8_t EncodeAddressByte(const SwitchSettings& settings)
{
    if (!settings.addressType) return 0x00;
    switch (*settings.addressType) {
    case AddressType::All: return kAllDevices;
    case AddressType::Single: return Byte(RowForEncoding(settings.shortAddress) * 2);
    case AddressType::Group: return Byte((RowForEncoding(settings.group) | kGroupRowBits) * 2);
    }
    return 0x00;
}

BridgeConfigBlock EncodeConfigBlock(const FunctionPanels& panels)
{
    BridgeConfigBlock block;
    const SwitchSettings one = panels.SettingsOf(Panel::Function1);
    block.addressByte1 = EncodeAddressByte(one);
    block.modeByte1 = EncodeModeByte(one);
    // A two-switch mode takes both inputs: Function 2 is not read.
    if (one.mode && IsTwoSwitchMode(*one.mode)) return block;
    const SwitchSettings two = panels.SettingsOf(Panel::Function2);
    block.addressByte2 = EncodeAddressByte(two);
    block.modeByte2 = EncodeModeByte(two);
    return block;
}

void ApplyConfigBlock(FunctionPanels& panels, const BridgeConfigBlock& block)
{
    Controls& c = panels.controls();
    const bool function2Available = ApplyFunction1Mode(panels, block.modeByte1);
    ApplyAddress(c, Panel::Function1, block.addressByte1, true);
    ApplyFunction2Mode(panels, block.modeByte2, function2Available);
    ApplyAddress(c, Panel::Function2, block.addressByte2, function2Available);
}

}  // namespace pendrel
