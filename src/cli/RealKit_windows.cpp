#include "cli/RealKit.h"

#include "app/lang/LanguageLibrary.h"
#include "device/kits/usbgate/KitChoice.h"
#include "device/kits/usbgate/LibrarySearch.h"
#include "device/kits/usbgate/UsbGateMessage.h"

namespace pendrel::cli {

RealKitChoice MakeRealKit()
{
    // As the dialog does at start: no library from the current folder or PATH.
    win32::RestrictLibrarySearch();
    auto chosen = win32::ChooseDongleKit(GetModuleDirectory());
    if (auto* kit = std::get_if<std::unique_ptr<DongleKit>>(&chosen)) return std::move(*kit);
    win32::UsbGateMessage message = win32::UsbGateErrorMessage(std::get<win32::UsbGateError>(chosen));
    return KitUnusable{message.textId, std::move(message.args)};
}

}  // namespace pendrel::cli
