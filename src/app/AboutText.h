#pragma once
// The About box's fixed texts, the same in every language.

#include <string_view>

namespace pendrel {

inline constexpr std::string_view kAboutMakerLine = "Pendrel Programmer, made by the Pendrel team";
inline constexpr std::string_view kAboutVersionLine = "Version 1.2.0.0";
inline constexpr std::string_view kAboutWebAddress = "https://pendrel.example.org/";

}  // namespace pendrel
