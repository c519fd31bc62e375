// pendrel-programmer.exe: the programmer on the dongle's kit library usbgate.dll, bound by ordinal
// at start; without a usbgate.dll it drives the dongle through Windows' own HID functions. It takes
// no options.

#include "app/LanguageFrame.h"
#include "win32/RunProgrammer.h"
#include "device/kits/usbgate/KitChoice.h"
#include "device/kits/usbgate/LibrarySearch.h"
#include "device/kits/usbgate/UsbGateMessage.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    using namespace pendrel;
    win32::RestrictLibrarySearch();
    auto chosen = win32::ChooseDongleKit(GetModuleDirectory());
    if (const auto* error = std::get_if<win32::UsbGateError>(&chosen)) {
        // A kit library that is there but cannot serve would drive the dongle wrongly or not at
        // all: say which library and where it must be, in the user's language, then end.
        const LanguageFrame texts(UserDefaultUiLanguage(), GetModuleDirectory());
        const win32::UsbGateMessage message = win32::UsbGateErrorMessage(*error);
        win32::ShowStartError(FormatText(texts.Load(message.textId), message.args));
        return 1;
    }
    return win32::RunProgrammer(instance, *std::get<std::unique_ptr<DongleKit>>(chosen));
}
