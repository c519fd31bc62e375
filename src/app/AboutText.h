#pragma once
// The About box's fixed texts, the same in every language.

#include <string_view>

#include "PendrelVersion.h"

namespace pendrel {

inline constexpr std::string_view kAboutMakerLine = "Made by the Pendrel team";
inline constexpr std::string_view kAboutVersionLine = "Version " PENDREL_VERSION;
// The link shows the address; a click opens it with the scheme added.
inline constexpr std::string_view kAboutWebAddress = "pendrel.example.org";
inline constexpr std::string_view kAboutWebLinkScheme = "https://";

}  // namespace pendrel
