// Template 102 built in memory and created as a real Windows dialog: every control of the core's
// layout is there with its window class, the tab stops and radio groups the keyboard needs, and
// each list's text label just before it (where assistive technology looks for its name).

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "app/DialogTemplate.h"
#include "panels/ControlIds.h"
#include "win32/InMemoryTemplate.h"

namespace pendrel::win32 {
namespace {

INT_PTR CALLBACK Quiet(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class CreatedDialog {
public:
    CreatedDialog()
    {
        layout_ = BuildDialogTemplate(MainDialogTemplate(), DialogFrame::Main);
        window_ = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr),
                                               reinterpret_cast<LPCDLGTEMPLATEW>(layout_.data()), nullptr, &Quiet, 0);
    }
    ~CreatedDialog()
    {
        if (window_) ::DestroyWindow(window_);
    }
    HWND get() const { return window_; }

private:
    std::vector<std::uint32_t> layout_;
    HWND window_ = nullptr;
};

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

TEST(InMemoryTemplate, EveryControlIsCreatedAsTheLayoutSays)
{
    const CreatedDialog dialog;
    ASSERT_NE(dialog.get(), nullptr) << "the system refused the template (error " << ::GetLastError() << ")";
    for (const ControlTemplate& t : MainDialogTemplate().controls) {
        if (t.id == kNoControlId) continue;
        HWND control = ::GetDlgItem(dialog.get(), t.id);
        ASSERT_NE(control, nullptr) << "control " << t.id << " is missing";
        const std::wstring expectedClass = t.kind == ControlKind::DropDownList ? L"ComboBox"
                                           : (t.kind == ControlKind::PushButton || t.kind == ControlKind::GroupBox ||
                                              t.kind == ControlKind::RadioButton)
                                               ? L"Button"
                                               : L"Static";
        EXPECT_EQ(_wcsicmp(ClassOf(control).c_str(), expectedClass.c_str()), 0) << "control " << t.id;
        const auto style = ::GetWindowLongW(control, GWL_STYLE);
        EXPECT_EQ((style & WS_DISABLED) != 0, t.disabled) << "control " << t.id << ": enabled state";
        const bool tabStop = IsTabStop(t.kind) || (t.kind == ControlKind::RadioButton && t.groupStart);
        EXPECT_EQ((style & WS_TABSTOP) != 0, tabStop) << "control " << t.id << ": tab stop";
    }
}

TEST(InMemoryTemplate, RadioGroupsAndListLabelsServeTheKeyboardAndAssistiveTechnology)
{
    const CreatedDialog dialog;
    ASSERT_NE(dialog.get(), nullptr);
    const auto item = [&](int id) { return ::GetDlgItem(dialog.get(), id); };
    namespace C = ControlId;
    // Arrow keys move within a group: from the last radio they wrap to the first of its panel.
    EXPECT_EQ(::GetNextDlgGroupItem(dialog.get(), item(C::Function1Group), FALSE), item(C::Function1All));
    EXPECT_EQ(::GetNextDlgGroupItem(dialog.get(), item(C::Function1All), FALSE), item(C::Function1Single));
    // A group runs from its first radio to the next control that starts a group.
    const auto startsGroup = [](HWND w) { return (::GetWindowLongW(w, GWL_STYLE) & WS_GROUP) != 0; };
    for (int first : {C::Function1All, C::Function2All}) {
        HWND w = item(first);
        EXPECT_TRUE(startsGroup(w)) << "radio " << first << " starts its group";
        for (int i = 0; i < 2; ++i) {
            w = ::GetWindow(w, GW_HWNDNEXT);
            EXPECT_FALSE(startsGroup(w)) << "radio " << ::GetDlgCtrlID(w) << " belongs to the group of " << first;
        }
        EXPECT_TRUE(startsGroup(::GetWindow(w, GW_HWNDNEXT))) << "the group of " << first << " ends after three radios";
    }
    const struct { int label, list; } labels[] = {
        {C::Function1ModeLabel, C::Function1ModeList}, {C::Function2ModeLabel, C::Function2ModeList},
        {C::Function1SceneLabel, C::Function1SceneList}, {C::Function2SceneLabel, C::Function2SceneList},
    };
    for (const auto& l : labels) {
        EXPECT_EQ(::GetWindow(item(l.label), GW_HWNDNEXT), item(l.list)) << "label " << l.label << " before its list";
    }
}

}  // namespace
}  // namespace pendrel::win32
