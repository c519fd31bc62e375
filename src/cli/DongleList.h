#pragma once
// scan's list of the attached dongles: serial number, model, whether this user may open each and
// whether a program holds it, in words and as JSON.

#include <string>
#include <vector>

#include "cli/CliTexts.h"
#include "device/DongleKit.h"

namespace pendrel::cli {

// One line per dongle, in the user's language.
[[nodiscard]] std::string DongleListText(const std::vector<AttachedDongle>& dongles, const CliTexts& text);

// A JSON array of one object per dongle.
[[nodiscard]] std::string DongleListJson(const std::vector<AttachedDongle>& dongles);

}  // namespace pendrel::cli
