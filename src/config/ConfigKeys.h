#pragma once
// Sections and keys of a configuration (.cfg) file: one section per function input, the same
// six keys in each, written in the order listed.

#include <array>
#include <string_view>

namespace pendrel {

// Function 1's section, then Function 2's.
inline constexpr std::array<std::string_view, 2> kConfigSections = {"switch_0", "switch_1"};

inline constexpr std::string_view kKeyAddressType = "address_type";
inline constexpr std::string_view kKeyAddress = "address";
inline constexpr std::string_view kKeyGroup = "group";
inline constexpr std::string_view kKeyDapcCommand = "dapc_cmd";  // reserved: written as 0, never read
inline constexpr std::string_view kKeyMode = "mode";
inline constexpr std::string_view kKeyScene = "scene";

inline constexpr std::array<std::string_view, 6> kConfigKeysInOrder = {
    kKeyAddressType, kKeyAddress, kKeyGroup, kKeyDapcCommand, kKeyMode, kKeyScene};

}  // namespace pendrel
