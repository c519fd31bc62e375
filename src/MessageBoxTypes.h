#pragma once
// Message-box types the program asks for (icon and buttons), as Windows numbers them.

namespace pendrel {

inline constexpr unsigned kMessageBoxIconError = 0x10;        // error icon, OK button
inline constexpr unsigned kMessageBoxIconInformation = 0x40;  // information icon, OK button

}  // namespace pendrel
