/*
 * Holds the layouts of the main dialog and the About box as constant tables and hands them out
 * read-only. Each dialog description pairs a size and font with an array of control rows, and a
 * row carries position, English fallback text, text id, picture resource and starting state.
 * Callers either take a whole description through the accessors or look up one row of the main
 * dialog by its id. A separate table ties drop-down lists to the controls that caption them.
 * Everything is constexpr data in static storage, so no set-up call is needed and references stay
 * valid throughout the run.
 */
#include "app/DialogTemplate.h"

#include "app/AboutText.h"
#include "TextIds.h"
#include "panels/ControlIds.h"

namespace pendrel {

namespace {

using K = ControlKind;
using A = TextAlign;
namespace C = ControlId;
namespace R = ResourceId;
// Marks rows that no code addresses by id: the fixed pictures, the etched lines and the two plain
// About texts. Such rows share this one number, so it can't tell them apart. A control that must
// change at run time needs an id of its own, as the icon of Function 2 has while that of Function
// 1 does not.
constexpr int kNone = kNoControlId;

// clang-format off
constexpr ControlTemplate kMainControls[] = {
//   id                         kind            x    y    w    h   text            textId            resource          disabled group  align     picture name
    {C::Connect,                K::PushButton,  13,  24,  74,  23, "Connect",      IDS_CONNECT,      0,                false, false, A::Left,  ""},
    {C::SerialLabel,            K::Text,        100, 32,  85,  8,  "No Serial",    IDS_NO_SERIAL,    0,                false, false, A::Right, ""},
    {C::Function1Box,           K::GroupBox,    7,   78,  201, 152,"Function 1",   IDS_FUNCTION_1,   0,                false, false, A::Left,  ""},
    {C::Function2Box,           K::GroupBox,    212, 78,  201, 152,"Function 2",   IDS_FUNCTION_2,   0,                false, false, A::Left,  ""},
    {C::Function1ModeList,      K::DropDownList,71,  118, 130, 30, "",             0,                0,                false, false, A::Left,  ""},
    {C::Function2ModeList,      K::DropDownList,276, 118, 131, 30, "",             0,                0,                true,  false, A::Left,  ""},
    {C::Function1ModeLabel,     K::Text,        15,  118, 51,  12, "Mode:",        IDS_MODE_COLON,   0,                false, false, A::Left,  ""},
    {C::Function1SceneLabel,    K::Text,        15,  136, 51,  12, "Scene:",       IDS_SCENE_COLON,  0,                false, false, A::Left,  ""},
    {C::Function1SceneList,     K::DropDownList,71,  136, 66,  30, "",             0,                0,                false, false, A::Left,  ""},
    {C::Function2SceneList,     K::DropDownList,276, 136, 66,  30, "",             0,                0,                false, false, A::Left,  ""},
    {C::Function1ShortAddressList,K::DropDownList,87,195, 58,  30, "",             0,                0,                true,  false, A::Left,  ""},
    {C::Function2ShortAddressList,K::DropDownList,295,195,58,  30, "",             0,                0,                true,  false, A::Left,  ""},
    {C::Function1AddressLabel,  K::Text,        15,  160, 51,  12, "Devices:",     IDS_GROUP_COLON,  0,                false, false, A::Left,  ""},
    {C::Function1GroupList,     K::DropDownList,87,  211, 58,  30, "",             0,                0,                false, false, A::Left,  ""},
    {C::Function2GroupList,     K::DropDownList,295, 211, 58,  30, "",             0,                0,                false, false, A::Left,  ""},
    {C::Function2ModeLabel,     K::Text,        220, 118, 51,  12, "Mode:",        IDS_MODE_COLON,   0,                false, false, A::Left,  ""},
    {C::Function2SceneLabel,    K::Text,        220, 136, 51,  12, "Scene:",       IDS_SCENE_COLON,  0,                false, false, A::Left,  ""},
    {C::Function2AddressLabel,  K::Text,        220, 160, 51,  12, "Devices:",     IDS_GROUP_COLON,  0,                false, false, A::Left,  ""},
    {C::Write,                  K::PushButton,  340, 233, 74,  23, "Write",        IDS_WRITE,        0,                true,  false, A::Left,  ""},
    {C::DevicesBox,             K::GroupBox,    7,   7,   216, 55, "Devices",      IDS_DEVICES,      0,                false, false, A::Left,  ""},
    {C::DongleLabel,            K::Text,        100, 14,  85,  19, "USB-Dongle:",  0,                0,                false, false, A::Right, ""},
    {C::BridgeLabel,            K::Text,        100, 39,  85,  19, "Pendrel:",     0,                0,                false, false, A::Right, ""},
    {C::Read,                   K::PushButton,  266, 233, 74,  23, "Read",         IDS_READ,         0,                true,  false, A::Left,  ""},
    {C::Function1All,           K::RadioButton, 15,  179, 60,  10, "All",          IDS_ALL,          0,                false, true,  A::Left,  ""},
    {C::Function1Single,        K::RadioButton, 15,  195, 60,  10, "Single",       IDS_SINGLE,       0,                false, false, A::Left,  ""},
    {C::Function1Group,         K::RadioButton, 15,  211, 60,  10, "Group",        IDS_GROUP,        0,                false, false, A::Left,  ""},
    {C::Function2All,           K::RadioButton, 220, 179, 60,  10, "All",          IDS_ALL,          0,                true,  true,  A::Left,  ""},
    {C::Function2Single,        K::RadioButton, 220, 195, 60,  10, "Single",       IDS_SINGLE,       0,                true,  false, A::Left,  ""},
    {C::Function2Group,         K::RadioButton, 220, 211, 60,  10, "Group",        IDS_GROUP,        0,                true,  false, A::Left,  ""},
    {C::DongleStatusIcon,       K::Icon,        196, 14,  21,  20, "",             0,                R::RedCrossIcon,  false, false, A::Left,  ""},
    {C::BridgeStatusIcon,       K::Icon,        196, 39,  21,  20, "",             0,                R::RedCrossIcon,  false, false, A::Left,  ""},
    {kNone,                     K::Icon,        100, 86,  21,  20, "",             0,                R::GreenPowerIcon,false, false, A::Left,  ""},
    {C::Function2StateIcon,     K::Icon,        302, 86,  21,  20, "",             0,                R::RedPowerIcon,  false, false, A::Left,  ""},
    {kNone,                     K::Picture,     231, 11,  169, 49, "",             0,                R::LogoBitmap,    false, false, A::Left,  "Pendrel"},
    {kNone,                     K::EtchedLine,  9,   112, 199, 1,  "",             0,                0,                false, false, A::Left,  ""},
    {kNone,                     K::EtchedLine,  9,   172, 198, 1,  "",             0,                0,                false, false, A::Left,  ""},
    {kNone,                     K::EtchedLine,  214, 112, 199, 1,  "",             0,                0,                false, false, A::Left,  ""},
    {kNone,                     K::EtchedLine,  214, 172, 198, 1,  "",             0,                0,                false, false, A::Left,  ""},
};

// The text id is 0 in every row, because these texts are the same in every language and nothing is
// to be loaded from the string table. Only the OK button and the web address have ids, so that
// code can react to them. The address row holds the bare address; the scheme is kept apart in
// AboutText.h.
constexpr ControlTemplate kAboutControls[] = {
    {kNone,       K::Text,       8,   7,  122, 8,  kAboutMakerLine, 0, 0, false, false, A::Left, ""},
    {kNone,       K::Text,       8,   18, 50,  8,  kAboutVersionLine, 0, 0, false, false, A::Left, ""},
    {C::AboutOk,  K::PushButton, 146, 30, 50,  14, "OK",            0, 0, false, false, A::Left, ""},
    {C::AboutLink,K::Text,       8,   28, 77,  14, kAboutWebAddress, 0, 0, false, false, A::Left, ""},
};

// Drop-down lists have an empty text in the control table, so their names must come from a
// neighbouring control. The list comes first in each pair, its caption second. Mode and scene
// lists take the text label beside them; short address and group lists take the radio button on
// their row, for example Function1GroupList at y 211 with Function1Group, also at y 211. A new
// drop-down list needs a pair here as well.
constexpr ListLabel kListLabels[] = {
    {C::Function1ModeList, C::Function1ModeLabel},          {C::Function1SceneList, C::Function1SceneLabel},
    {C::Function1ShortAddressList, C::Function1Single},     {C::Function1GroupList, C::Function1Group},
    {C::Function2ModeList, C::Function2ModeLabel},          {C::Function2SceneList, C::Function2SceneLabel},
    {C::Function2ShortAddressList, C::Function2Single},     {C::Function2GroupList, C::Function2Group},
};
// clang-format on

constexpr DialogTemplate kMainDialog{102, "Pendrel Programmer", 423, 263, "Segoe UI", 8, kMainControls};
// Width and height must enclose the rows: the OK button ends at 146 + 50 = 196 across and 30 + 14
// = 44 down, which leaves 7 units to the right and below in 203 by 51. The array is passed without
// a count, so an added row is picked up by itself, but the size has to be adjusted by hand.
constexpr DialogTemplate kAboutDialog{103, "About", 203, 51, "MS Shell Dlg", 8, kAboutControls};

}  // namespace

// Returns a reference to the constant itself, not a copy; the caller neither owns nor frees it.
const DialogTemplate& MainDialogTemplate() { return kMainDialog; }
// MainDialogControl does not search this dialog's rows; code that wants one of them has to walk
// the controls of this description.
const DialogTemplate& AboutDialogTemplate() { return kAboutDialog; }
// The span views the static array, so it may be kept, and its length follows the table.
std::span<const ListLabel> MainDialogListLabels() { return kListLabels; }

// Finds the main dialog's row for an id, for instance Write gives the push button at 340, 233 that
// starts disabled. The result points into the constant table: it describes the initial layout and
// does not follow later changes to the control on screen.
const ControlTemplate* MainDialogControl(int id)
{
    // A linear search in table order that stops at the first match, so ids other than kNone must
    // stay unique within the table; a second row with the same id would never be found.
    for (const ControlTemplate& t : kMainDialog.controls)
        if (t.id == id) return &t;
    // An id without a row in the main table ends here, so callers must check for null before they
    // use the result.
    return nullptr;
}

}  // namespace pendrel
