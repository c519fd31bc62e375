/*
 * Converts integers to and from the text of a loaded document; nothing reaches the disk until the
 * caller saves it.
 */
#include "config/ConfigValue.h"

#include "config/ValueConversion.h"

namespace pendrel {

bool WriteConfigValue(ProfileDocument& document, std::string_view section, std::string_view key,
                      std::int32_t value) {
    return document.SetString(section, key, FormatConfigInteger(value));
}

std::int32_t ReadConfigValue(const ProfileDocument& document, std::string_view section,
                             std::string_view key) {
    // A missing section or key yields the default text "0", which is then parsed like a stored
    // value.
    return ParseConfigInteger(document.GetString(section, key, "0", kProfileBufferSize));
}

}  // namespace pendrel
