// pendrel-programmer.exe: the programmer on the dongle's kit library usbgate.dll, bound by ordinal
// at start. It takes no options.

#include "app/LanguageFrame.h"
#include "win32/RunProgrammer.h"
#include "win32/UsbGateKit.h"
#include "win32/UsbGateMessage.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    using namespace pendrel;
    win32::RestrictLibrarySearch();
    auto bound = win32::LoadUsbGateKit();
    if (const auto* error = std::get_if<win32::UsbGateError>(&bound)) {
        // Without the kit the program can do nothing: say which library is missing and where it
        // must be, in the user's language, then end.
        const LanguageFrame texts(UserDefaultUiLanguage(), GetModuleDirectory());
        win32::ShowStartError(win32::UsbGateErrorText(*error, texts));
        return 1;
    }
    return win32::RunProgrammer(instance, *std::get<std::unique_ptr<DongleKit>>(bound));
}
