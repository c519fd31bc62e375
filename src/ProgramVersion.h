#pragma once
// What --version prints, the same for every program of the project.

#include <string>
#include <string_view>

#include "PendrelVersion.h"

namespace pendrel {

[[nodiscard]] inline std::string VersionText(std::string_view program)
{
    return std::string(program) + " " PENDREL_VERSION "\n" PENDREL_COPYRIGHT "\n\n"
           "License " PENDREL_LICENSE ": you may use, copy, change and share it; it comes with no warranty.\n";
}

}  // namespace pendrel
