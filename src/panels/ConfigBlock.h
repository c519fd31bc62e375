#pragma once
// The bridge keeps the settings of its two inputs in four bytes from register 8: a mode byte and a
// DALI address byte for Function 1, then for Function 2. These turn the two panels into those
// bytes and back. They work on the panel state alone; the transfer is ReadWriteCommands' job.
//
// Mode byte:    bits 0-2 the mode number, bit 3 clear, bits 4-7 the scene nibble (go to scene: the
//               scene; step through scenes: the last scene of the cycle; other modes: 0).
// Address byte: 0xFF all devices, 0AAAAAA0 short address, 100GGGG0 group, 0x00 no radio checked.

#include <array>
#include <cstdint>

#include "panels/FunctionPanels.h"
#include "panels/SwitchSettings.h"

namespace pendrel {

struct BridgeConfigBlock {
    std::uint8_t modeByte1 = 0;
    std::uint8_t addressByte1 = 0;
    std::uint8_t modeByte2 = 0;
    std::uint8_t addressByte2 = 0;

    bool operator==(const BridgeConfigBlock&) const = default;

    // The bytes in the order they follow the register number on the bus.
    [[nodiscard]] std::array<std::uint8_t, 4> Bytes() const
    {
        return {modeByte1, addressByte1, modeByte2, addressByte2};
    }
    [[nodiscard]] static BridgeConfigBlock FromBytes(const std::array<std::uint8_t, 4>& bytes)
    {
        return {bytes[0], bytes[1], bytes[2], bytes[3]};
    }
};

// A list without a selection counts as row -1 wherever a row goes into a byte. The user cannot
// make such a state: it comes from a Read of a step byte with scene nibble 0, or from a
// configuration file that names a row the list lacks. Counted as row -1:
//   step list                      scene nibble 0 (so Read then Write sends such a byte back as it was)
//   go-to list                     scene nibble 15
//   short-address or group list    address byte 0xFE
// A mode list without selection gives mode 0, and a panel without a checked radio address 0x00.
[[nodiscard]] constexpr int RowForEncoding(int selectedRow)
{
    return selectedRow == kNoSelection ? -1 : selectedRow;
}

// One panel's bytes, from its settings (Function 2's mode is its row plus 2, as SettingsOf gives).
[[nodiscard]] std::uint8_t EncodeModeByte(const SwitchSettings& settings);
[[nodiscard]] std::uint8_t EncodeAddressByte(const SwitchSettings& settings);

// Both panels as they are now. While Function 1 is in a two-switch mode Function 2 is not read and
// its bytes are 0x00.
[[nodiscard]] BridgeConfigBlock EncodeConfigBlock(const FunctionPanels& panels);

// Shows `block` in both panels through the panel primitives, so no user rule runs on its own.
// Unlike a user's choice, the scene row comes from the block, and a two-switch mode in Function 1
// keeps every Function 2 control disabled while still setting its selections and radio.
void ApplyConfigBlock(FunctionPanels& panels, const BridgeConfigBlock& block);

}  // namespace pendrel
