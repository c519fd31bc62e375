/*
 * Maps each kind of binding failure to a text id with the values for its placeholders, the
 * library's path always first.
 */
#include "device/kits/usbgate/UsbGateMessage.h"

#include "TextIds.h"

namespace pendrel::win32 {

namespace {

std::string Utf8(const std::filesystem::path& path)
{
    // u8string gives char8_t units, which are copied one by one because std::string holds char.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

UsbGateMessage UsbGateErrorMessage(const UsbGateError& error)
{
    using Kind = UsbGateError::Kind;
    const std::string where = Utf8(error.where);
    switch (error.kind) {
    case Kind::Missing: return {IDS_KIT_MISSING, {where}};
    case Kind::MissingOrdinal: return {IDS_KIT_ORDINAL_MISSING, {where, std::to_string(error.ordinal)}};
    // The pointer size gives this program's own width: 4 bytes make "32", 8 make "64".
    case Kind::WrongArchitecture: return {IDS_KIT_WRONG_ARCHITECTURE, {where, std::to_string(sizeof(void*) * 8)}};
    case Kind::NotLoadable:
    default: return {IDS_KIT_NOT_LOADABLE, {where, std::to_string(error.code)}};
    }
}

}  // namespace pendrel::win32
