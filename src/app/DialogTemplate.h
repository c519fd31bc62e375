#pragma once
// The dialog templates: every control's kind, id, position and size in dialog units, its template
// text and style, in template order (which is also the tab order). The view builds its widgets
// from these tables; the dialog creates its control state from them.

#include <span>
#include <string_view>

namespace pendrel {

enum class ControlKind { PushButton, Text, GroupBox, DropDownList, RadioButton, Icon, Picture, EtchedLine };
enum class TextAlign { Left, Right };

inline constexpr int kNoControlId = -1;  // a static control the program never addresses

// The two device labels' own font: this face, bold, in a cell (ascent plus descent) of this many
// pixels at 100 %.
inline constexpr std::string_view kDeviceLabelFace = "Segoe UI";
inline constexpr int kDeviceLabelCellHeight = 22;

struct ControlTemplate {
    int id;
    ControlKind kind;
    int x, y, width, height;          // dialog units; a list's height includes its drop-down part
    std::string_view text;            // template text
    int textId;                       // text put on at start-up in place of `text`; 0 = none
    int resource;                     // icon or bitmap resource id; 0 = none
    bool disabled;                    // disabled in the template
    bool groupStart;                  // starts a radio group
    TextAlign align;
    // What a picture shows, for assistive technology. Controls that show a text are named by that
    // text, and the state icons by what they show (the dialog's IconName).
    std::string_view accessibleName;
};

// A list and the control whose text stands before it and names it for assistive technology: a
// label, or the address radio beside it.
struct ListLabel {
    int list;
    int label;
};

struct DialogTemplate {
    int id;
    std::string_view caption;
    int width, height;  // dialog units
    std::string_view fontFace;
    int pointSize;
    std::span<const ControlTemplate> controls;
};

const DialogTemplate& MainDialogTemplate();   // template 102
const DialogTemplate& AboutDialogTemplate();  // template 103
std::span<const ListLabel> MainDialogListLabels();
// The main dialog's control `id`; nullptr when it has none.
const ControlTemplate* MainDialogControl(int id);

// Push buttons and lists are tab stops; labels, group boxes, radios and pictures are not. Each
// radio group (from a radio that starts one) is one tab stop besides, at its checked radio, so
// that keyboard users reach the address types; the views keep that stop on the checked radio.
constexpr bool IsTabStop(ControlKind kind)
{
    return kind == ControlKind::PushButton || kind == ControlKind::DropDownList;
}

}  // namespace pendrel
