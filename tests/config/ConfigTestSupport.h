#pragma once
// Helpers shared by the configuration tests.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "config/ConfigKeys.h"
#include "config/ConfigValue.h"
#include "config/ProfileDocument.h"

namespace pendrel::test {

// One section's six values in the order they are written: address_type, address, group,
// dapc_cmd, mode, scene.
using SectionValues = std::array<std::int32_t, 6>;

// Writes one section the way a Save does; false if any write was refused.
[[nodiscard]] inline bool WriteSection(ProfileDocument& document, std::string_view section,
                                       const SectionValues& values) {
    for (std::size_t i = 0; i < kConfigKeysInOrder.size(); ++i) {
        if (!WriteConfigValue(document, section, kConfigKeysInOrder[i], values[i])) return false;
    }
    return true;
}

[[nodiscard]] inline SectionValues ReadSection(const ProfileDocument& document, std::string_view section) {
    SectionValues values{};
    for (std::size_t i = 0; i < kConfigKeysInOrder.size(); ++i) {
        values[i] = ReadConfigValue(document, section, kConfigKeysInOrder[i]);
    }
    return values;
}

// The document of a file that must be readable; a failure and an empty document otherwise.
[[nodiscard]] inline ProfileDocument Parsed(std::string_view bytes) {
    std::optional<ProfileDocument> document = ProfileDocument::Parse(bytes);
    if (!document) ADD_FAILURE() << "a readable file was refused: " << bytes;
    return document ? std::move(*document) : ProfileDocument();
}

// The worked example: Function 1 goes to scene 3 at short address 12; Function 2 switches
// group 5 on and off.
inline constexpr SectionValues kExampleSwitch0 = {1, 12, 0, 0, 4, 3};
inline constexpr SectionValues kExampleSwitch1 = {2, 0, 5, 0, 1, 0};

inline constexpr std::string_view kExampleFile =
    "[switch_0]\r\n"
    "address_type=1\r\n"
    "address=12\r\n"
    "group=0\r\n"
    "dapc_cmd=0\r\n"
    "mode=4\r\n"
    "scene=3\r\n"
    "[switch_1]\r\n"
    "address_type=2\r\n"
    "address=0\r\n"
    "group=5\r\n"
    "dapc_cmd=0\r\n"
    "mode=1\r\n"
    "scene=0\r\n";

}  // namespace pendrel::test
