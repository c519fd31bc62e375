/*
 * Renders the attached dongles from the same fields as localized lines or as a JSON array. The
 * lines fold the holder into one phrase, while the JSON keeps "inUse" and "usedHere" apart. The
 * lines escape the serial number here; in the JSON, JsonString does it.
 */
#include "cli/DongleList.h"

#include "TextIds.h"
#include "cli/ControlText.h"
#include "cli/Json.h"
#include "cli/Session.h"

namespace pendrel::cli {

std::string DongleListText(const std::vector<AttachedDongle>& dongles, const CliTexts& text)
{
    std::string lines;
    for (const AttachedDongle& dongle : dongles) {
        const std::string access = dongle.mayOpen ? text(IDS_CLI_MAY_OPEN) : text(IDS_CLI_MAY_NOT_OPEN, {dongle.device});
        // The order matters: a dongle held here is reported as such whatever inUse says, and a
        // known holder comes before an unknown one.
        const int holder = dongle.heldHere       ? IDS_CLI_USED_HERE
                           : dongle.inUse        ? IDS_CLI_IN_USE
                           : dongle.inUseUnknown ? IDS_CLI_HOLDER_UNKNOWN
                                                 : IDS_CLI_FREE;
        // The serial number comes from the device: its control characters are shown escaped.
        const std::string serial = dongle.serial.empty() ? "-" : EscapeControls(dongle.serial);
        lines += text(IDS_CLI_DONGLE_ITEM, {serial, ProductLetter(dongle.productId), access, text(holder)}) + "\n";
    }
    return lines;
}

std::string DongleListJson(const std::vector<AttachedDongle>& dongles)
{
    std::string json = "[";
    for (const AttachedDongle& dongle : dongles) {
        JsonObject item;
        item.Add("serial", dongle.serial).Add("product", ProductLetter(dongle.productId));
        if (!dongle.device.empty()) item.Add("device", dongle.device);
        item.Add("mayOpen", dongle.mayOpen);
        if (dongle.inUseUnknown) item.Null("inUse"); else item.Add("inUse", dongle.inUse);  // null: cannot tell
        item.Add("usedHere", dongle.heldHere);
        // Before the first item the text is just the bracket, so a size above 1 means a separator
        // is due.
        json += (json.size() > 1 ? ", " : "") + item.Text();
    }
    return json + "]";
}

}  // namespace pendrel::cli
