#pragma once
// The two operations through which every configuration value passes between the panels and a
// loaded configuration file. Load the file once, read or write all values, save it once.

#include <cstdint>
#include <string_view>

#include "config/ProfileDocument.h"

namespace pendrel {

// Stores `value` as its decimal text under `key` in `section`, creating either as needed.
// Fails, changing nothing, only for a section or key name that a file cannot hold.
[[nodiscard]] bool WriteConfigValue(ProfileDocument& document, std::string_view section,
                                    std::string_view key, std::int32_t value);

// The integer stored under `key` in `section`; 0 when either is missing. The text is cut at the
// read buffer and converted by ParseConfigInteger, so it never fails.
[[nodiscard]] std::int32_t ReadConfigValue(const ProfileDocument& document, std::string_view section,
                                           std::string_view key);

}  // namespace pendrel
