#include "win32/InMemoryTemplate.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <string>

#include "panels/ControlIds.h"
#include "win32/WideText.h"

namespace pendrel::win32 {

namespace {

// Predefined window classes by their template ordinals.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kComboBoxClass = 0x0085;

class TemplateWriter {
public:
    void Word(WORD value) { Raw(&value, sizeof value); }
    void Dword(DWORD value) { Raw(&value, sizeof value); }
    void Short(short value) { Raw(&value, sizeof value); }
    void Byte(BYTE value) { bytes_.push_back(value); }
    void Text(const std::wstring& text)
    {
        Raw(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    }
    void Ordinal(WORD value)
    {
        Word(0xFFFF);
        Word(value);
    }
    void AlignToDword()
    {
        while (bytes_.size() % 4 != 0) bytes_.push_back(0);
    }
    std::vector<std::uint32_t> Finish()
    {
        AlignToDword();
        std::vector<std::uint32_t> out(bytes_.size() / 4);
        std::memcpy(out.data(), bytes_.data(), bytes_.size());
        return out;
    }

private:
    void Raw(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const BYTE*>(data);
        for (std::size_t i = 0; i < size; ++i) bytes_.push_back(p[i]);
    }
    std::vector<BYTE> bytes_;
};

DWORD StyleOf(const ControlTemplate& c, bool endsRadioGroup)
{
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (c.disabled) style |= WS_DISABLED;
    if (IsTabStop(c.kind)) style |= WS_TABSTOP;
    // A radio group runs from the radio that starts it to the next control with WS_GROUP.
    if (c.groupStart || endsRadioGroup) style |= WS_GROUP;
    switch (c.kind) {
    case ControlKind::PushButton: return style | BS_PUSHBUTTON;
    case ControlKind::Text:
        // Labels are vertically centred in their boxes.
        return style | (c.align == TextAlign::Right ? SS_RIGHT : SS_LEFT) | SS_CENTERIMAGE | SS_NOPREFIX;
    case ControlKind::GroupBox: return style | BS_GROUPBOX;
    case ControlKind::DropDownList: return style | CBS_DROPDOWNLIST | WS_VSCROLL;
    // The first radio of a group is the group's tab stop; the view moves it to the checked one.
    case ControlKind::RadioButton: return style | BS_AUTORADIOBUTTON | (c.groupStart ? WS_TABSTOP : 0);
    case ControlKind::Icon: return style | SS_ICON | SS_CENTERIMAGE;
    case ControlKind::Picture: return style | SS_BITMAP | SS_CENTERIMAGE;
    case ControlKind::EtchedLine: return style | SS_ETCHEDHORZ;
    }
    return style;
}

void WriteControl(TemplateWriter& w, const ControlTemplate& c, bool endsRadioGroup, DialogFrame frame)
{
    w.AlignToDword();
    w.Dword(0);  // help id
    w.Dword(0);  // extended style
    DWORD style = StyleOf(c, endsRadioGroup);
    const bool link = frame == DialogFrame::About && c.id == ControlId::AboutLink;
    if (link) style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    if (frame == DialogFrame::About && c.id == ControlId::AboutOk) style |= BS_DEFPUSHBUTTON;
    w.Dword(style);
    w.Short(static_cast<short>(c.x));
    w.Short(static_cast<short>(c.y));
    w.Short(static_cast<short>(c.width));
    w.Short(static_cast<short>(c.height));
    w.Dword(c.id == kNoControlId ? static_cast<DWORD>(0xFFFF) : static_cast<DWORD>(c.id));

    if (link) {
        w.Text(WC_LINK);  // the About box's web address opens in the browser
        w.Text(L"<a>" + Widen(c.text) + L"</a>");
        w.Word(0);
        return;
    }
    switch (c.kind) {
    case ControlKind::PushButton:
    case ControlKind::GroupBox:
    case ControlKind::RadioButton: w.Ordinal(kButtonClass); break;
    case ControlKind::DropDownList: w.Ordinal(kComboBoxClass); break;
    default: w.Ordinal(kStaticClass); break;
    }
    if (c.kind == ControlKind::Icon || c.kind == ControlKind::Picture) {
        w.Ordinal(static_cast<WORD>(c.resource));
    } else {
        w.Text(Widen(c.text));
    }
    w.Word(0);  // no creation data
}

// The text labels of the lists. Windows names a list for assistive technology after the label
// just before it in the window order, so each of these labels moves in front of its list. Labels
// are no tab stops, so the tab order stays the template's.
constexpr std::pair<int, int> kListLabels[] = {
    {ControlId::Function1ModeLabel, ControlId::Function1ModeList},
    {ControlId::Function2ModeLabel, ControlId::Function2ModeList},
    {ControlId::Function1SceneLabel, ControlId::Function1SceneList},
    {ControlId::Function2SceneLabel, ControlId::Function2SceneList},
};

std::vector<const ControlTemplate*> WindowOrder(const DialogTemplate& dialog)
{
    std::vector<const ControlTemplate*> order;
    for (const ControlTemplate& c : dialog.controls) order.push_back(&c);
    const auto find = [&](int id) {
        return std::find_if(order.begin(), order.end(), [id](const ControlTemplate* c) { return c->id == id; });
    };
    for (auto [label, list] : kListLabels) {
        const auto at = find(label);
        if (at == order.end() || find(list) == order.end()) continue;
        const ControlTemplate* moved = *at;
        order.erase(at);
        order.insert(find(list), moved);
    }
    return order;
}

}  // namespace

std::vector<std::uint32_t> BuildDialogTemplate(const DialogTemplate& dialog, DialogFrame frame)
{
    TemplateWriter w;
    w.Word(1);       // version
    w.Word(0xFFFF);  // DLGTEMPLATEEX
    w.Dword(0);      // help id
    const bool main = frame == DialogFrame::Main;
    w.Dword(main ? WS_EX_APPWINDOW : 0);
    DWORD style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    if (main) style |= WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
    w.Dword(style);
    w.Word(static_cast<WORD>(dialog.controls.size()));
    w.Short(0);
    w.Short(0);
    w.Short(static_cast<short>(dialog.width));
    w.Short(static_cast<short>(dialog.height));
    w.Word(0);  // no menu: the view sets the menu of the chosen language
    w.Word(0);  // the standard dialog class
    w.Text(Widen(dialog.caption));
    w.Word(static_cast<WORD>(dialog.pointSize));
    w.Word(FW_NORMAL);
    w.Byte(FALSE);  // not italic
    w.Byte(DEFAULT_CHARSET);
    w.Text(Widen(dialog.fontFace));

    bool inRadioGroup = false;
    for (const ControlTemplate* c : WindowOrder(dialog)) {
        const bool radio = c->kind == ControlKind::RadioButton;
        WriteControl(w, *c, inRadioGroup && !radio, frame);
        inRadioGroup = radio;
    }
    return w.Finish();
}

}  // namespace pendrel::win32
