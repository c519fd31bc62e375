#pragma once
// The program's version, one number for the whole project, set in CMake (project VERSION) and
// handed to this target as PENDREL_VERSION.

#include <string_view>

namespace pendrel::cli {

#ifndef PENDREL_VERSION
#error "PENDREL_VERSION comes from CMake's project version"
#endif
inline constexpr std::string_view kVersion = PENDREL_VERSION;

}  // namespace pendrel::cli
