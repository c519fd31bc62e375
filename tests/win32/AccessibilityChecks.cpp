// What a screen reader learns of each control, read through Active Accessibility in this process.
// Buttons, radios, labels and group boxes are named by Windows from their texts. The lists, the
// icons and the logo get their names by annotation (IAccPropServices); a system that does not
// take annotations (Wine's are stubs) cannot answer for those, and then the annotation calls the
// view made are checked instead.

#include <oleacc.h>

#include <cstdio>
#include <map>

#include "ViewCheckSupport.h"
#include "panels/ControlIds.h"

namespace pendrel::guitest {

namespace {

namespace C = ControlId;
// ControlOf tests for these two values before it takes a number for a dialog id, and finds the
// pictures by their static style instead.
constexpr int kFunction1Icon = -2, kLogo = -3;  // the static pictures without an id

// One row of the tables below. CheckNames looks the window up by control, then compares role and
// name; annotated decides whether the name may be judged from the recorded calls when the system
// refuses annotations.
struct Expected {
    int control;
    long role;
    const wchar_t* name;
    bool annotated;  // named by annotation, not by its own text
};

// English, right after start.
const Expected kAtStart[] = {
    {C::Connect, ROLE_SYSTEM_PUSHBUTTON, L"Connect", false},
    {C::Write, ROLE_SYSTEM_PUSHBUTTON, L"Write", false},
    {C::Read, ROLE_SYSTEM_PUSHBUTTON, L"Read", false},
    {C::SerialLabel, ROLE_SYSTEM_STATICTEXT, L"No Serialnumber", false},
    {C::DongleLabel, ROLE_SYSTEM_STATICTEXT, L"USB-Dongle:", false},
    {C::Function1ModeLabel, ROLE_SYSTEM_STATICTEXT, L"Mode:", false},
    {C::Function2AddressLabel, ROLE_SYSTEM_STATICTEXT, L"Group:", false},
    {C::Function1Box, ROLE_SYSTEM_GROUPING, L"Function 1", false},
    {C::DevicesBox, ROLE_SYSTEM_GROUPING, L"Device", false},
    {C::Function1All, ROLE_SYSTEM_RADIOBUTTON, L"All", false},
    {C::Function2Group, ROLE_SYSTEM_RADIOBUTTON, L"Group", false},
    {C::Function1ModeList, ROLE_SYSTEM_COMBOBOX, L"Mode:", true},
    {C::Function2ModeList, ROLE_SYSTEM_COMBOBOX, L"Mode:", true},
    {C::Function1SceneList, ROLE_SYSTEM_COMBOBOX, L"Scene:", true},
    {C::Function2SceneList, ROLE_SYSTEM_COMBOBOX, L"Scene:", true},
    {C::Function1ShortAddressList, ROLE_SYSTEM_COMBOBOX, L"Single", true},
    {C::Function2ShortAddressList, ROLE_SYSTEM_COMBOBOX, L"Single", true},
    {C::Function1GroupList, ROLE_SYSTEM_COMBOBOX, L"Group", true},
    {C::Function2GroupList, ROLE_SYSTEM_COMBOBOX, L"Group", true},
    {C::DongleStatusIcon, ROLE_SYSTEM_GRAPHIC, L"USB-Dongle: not found", true},
    {C::BridgeStatusIcon, ROLE_SYSTEM_GRAPHIC, L"Pendrel: not found", true},
    {C::Function2StateIcon, ROLE_SYSTEM_GRAPHIC, L"Function 2: off", true},
    {kFunction1Icon, ROLE_SYSTEM_GRAPHIC, L"Function 1: available", true},
    {kLogo, ROLE_SYSTEM_GRAPHIC, L"Pendrel", true},
};

// Records every annotation and passes it on to the system's.
struct Annotations {
    // Keyed by window, so a later name for the same control replaces the earlier one. That is why
    // the checks after Connect see the icons' new names.
    std::map<HWND, std::wstring> names;
    // One refusal makes this false for the rest of the run. From then on CheckNames judges every
    // annotated row by the record, even those the system did accept.
    bool systemTakesThem = true;
};

// The dialog run owns this object, while the record belongs to the calling test and is held by
// reference. The record has to outlive the run, so English and German declare it first.
class RecordingAnnotator final : public win32::NameAnnotator {
public:
    explicit RecordingAnnotator(Annotations& record) : record_(record), system_(win32::MakeAccPropAnnotator()) {}
    bool SetName(HWND control, const std::wstring& name) override
    {
        // Recorded before the system is asked, so that the name is there for CheckNames even if
        // the call below is refused.
        record_.names[control] = name;
        const bool taken = system_->SetName(control, name);
        if (!taken) record_.systemTakesThem = false;
        return taken;
    }
    // Only the system's annotation is cleared. The record keeps the last name, so a name found
    // there says that it was given, not that it still applies.
    void Clear(HWND control) override { system_->Clear(control); }

private:
    Annotations& record_;
    std::unique_ptr<win32::NameAnnotator> system_;
};

// Gives null if the dialog has no such control; CheckNames reports that as a failed check.
HWND ControlOf(HWND dialog, int control)
{
    if (control == kFunction1Icon) return win32::FindUnnamedStatic(dialog, SS_ICON);
    if (control == kLogo) return win32::FindUnnamedStatic(dialog, SS_BITMAP);
    return ::GetDlgItem(dialog, control);
}

struct Answer {
    bool object = false;
    long role = 0;
    std::wstring name;
};

// Reads role and name as a screen reader would. Without an accessible object the answer keeps its
// defaults: object false, role 0 and an empty name.
Answer AskAccessibility(HWND control)
{
    Answer answer;
    IAccessible* accessible = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                            reinterpret_cast<void**>(&accessible))) ||
        !accessible)
        return answer;
    answer.object = true;
    VARIANT self;
    ::VariantInit(&self);
    self.vt = VT_I4;
    // Asks the object about itself, not about one of its child elements. Both calls below use this
    // same variant.
    self.lVal = CHILDID_SELF;
    VARIANT role;
    ::VariantInit(&role);
    // A role may also come back as a string. Only a number is taken; otherwise the role stays 0
    // and matches no row.
    if (SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4) answer.role = role.lVal;
    ::VariantClear(&role);
    BSTR name = nullptr;
    // A control without a name can answer with a success code and a null string, so the success
    // code alone is not enough before the copy.
    if (SUCCEEDED(accessible->get_accName(self, &name)) && name) answer.name = name;
    ::SysFreeString(name);
    accessible->Release();
    return answer;
}

std::string Which(int control) { return "control " + std::to_string(control); }

// Wine's Active Accessibility gives every standard control the role of a plain client area.
bool OnWine() { return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }
// Set in CheckNames and read once at the end, so that the note about Wine's roles is printed once
// and not for each control.
bool wineRolesSeen = false;

// Goes through a table row by row: find the window, ask it, compare the role, then the name. A
// failed check does not stop the loop, so one run reports every wrong control.
void CheckNames(HWND dialog, const Expected* begin, const Expected* end, const Annotations& annotations)
{
    for (const Expected* e = begin; e != end; ++e) {
        HWND control = ControlOf(dialog, e->control);
        Check(control != nullptr, Which(e->control) + " is missing");
        // With no window there is nothing to ask, so the row ends here with its one failure.
        if (!control) continue;
        const Answer answer = AskAccessibility(control);
        Check(answer.object, Which(e->control) + ": no accessible object");
        // Both conditions count: on Wine a role other than the client role must still match the
        // table.
        const bool wineRole = OnWine() && answer.role == ROLE_SYSTEM_CLIENT;
        wineRolesSeen = wineRolesSeen || wineRole;
        Check(answer.role == e->role || wineRole, Which(e->control) + ": role " + std::to_string(answer.role) +
                                                      ", expected " + std::to_string(e->role));
        // Rows named by their own text are read from the accessible object on every system.
        // Annotated rows are read there only while no annotation has been refused.
        if (!e->annotated || annotations.systemTakesThem) {
            Check(answer.name == e->name, Which(e->control) + ": accessible name", answer.name);
            continue;
        }
        const auto given = annotations.names.find(control);
        // The end of the map is tested first, since a control that was never annotated has no
        // entry to read.
        Check(given != annotations.names.end() && given->second == e->name, Which(e->control) + ": annotated name",
              given == annotations.names.end() ? L"none" : given->second);
    }
}

// English: every control's name and role at start; the icons' names follow Connect.
void English(const std::filesystem::path& programFolder)
{
    Annotations annotations;
    DialogRun run{{"--bridge", "0x30"}, 1033, programFolder, std::make_unique<RecordingAnnotator>(annotations)};
    // The steps run in pairs: one returns whether the dialog has reached a state yet, the next one
    // checks, acts and returns true.
    RunDialog(std::move(run), {
        [&](HWND) { return !annotations.names.empty(); },  // the names come once the window shows
        [&](HWND dialog) {
            // A thread that already has COM initialised still gets a success code, and each
            // success needs its own CoUninitialize. A failure must not be balanced, hence the test
            // below.
            const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            CheckNames(dialog, std::begin(kAtStart), std::end(kAtStart), annotations);
            if (SUCCEEDED(com)) ::CoUninitialize();
            if (!annotations.systemTakesThem)
                std::printf("NOTE: this system does not take IAccPropServices annotations (Wine's are stubs): "
                            "the names of the lists, icons and logo were checked as the annotation calls made\n");
            ::PostMessageW(::GetDlgItem(dialog, C::Connect), BM_CLICK, 0, 0);
            // The click was only posted, so this step ends before the dialog handles it. The next
            // step sees the result when Write becomes enabled.
            return true;
        },
        [&](HWND dialog) { return ::IsWindowEnabled(::GetDlgItem(dialog, C::Write)) != FALSE; },
        [&](HWND dialog) {
            // Just the rows that Connect changes. The icons are renamed by annotation, the serial
            // label by its own text.
            const Expected connected[] = {
                {C::DongleStatusIcon, ROLE_SYSTEM_GRAPHIC, L"USB-Dongle: found", true},
                {C::BridgeStatusIcon, ROLE_SYSTEM_GRAPHIC, L"Pendrel: found", true},
                {C::SerialLabel, ROLE_SYSTEM_STATICTEXT, L"Serialnumber: PD0000042", false},
            };
            CheckNames(dialog, std::begin(connected), std::end(connected), annotations);
            return true;
        },
    });
}

// German: the icons in German words, and the progress window of a slow scan with its German
// title and Cancel button.
void German(const std::filesystem::path& programFolder)
{
    Annotations annotations;
    DialogRun run{{"--fault", "stalls"}, 1031, programFolder, std::make_unique<RecordingAnnotator>(annotations)};
    // Filled in by the third step and used by the ones after it, so it lives outside the lambdas.
    HWND progress = nullptr;
    RunDialog(std::move(run), {
        [&](HWND) { return !annotations.names.empty(); },
        [&](HWND dialog) {
            // This run looks at the recorded calls alone, so it gives the same answer whether or
            // not the system takes annotations.
            const auto given = annotations.names.find(::GetDlgItem(dialog, C::DongleStatusIcon));
            Check(given != annotations.names.end() && given->second == L"USB-Dongle: nicht gefunden",
                  "the dongle icon's German name", given == annotations.names.end() ? L"none" : given->second);
            const auto list = annotations.names.find(::GetDlgItem(dialog, C::Function1ShortAddressList));
            Check(list != annotations.names.end() && list->second == L"Einzeln", "a list named by its German radio",
                  list == annotations.names.end() ? L"none" : list->second);
            ::PostMessageW(::GetDlgItem(dialog, C::Connect), BM_CLICK, 0, 0);
            return true;
        },
        [&](HWND) {
            // The window appears some time after the posted click, so null means not yet.
            progress = ThreadWindow(L"PendrelProgress");
            return progress != nullptr;
        },
        [&](HWND) {
            Check(TextOf(progress) == L"Suche nach dem ZAZA-Zorovo", "the progress window's German title", TextOf(progress));
            // Searched by class without a text, so that a wrong label is reported with what it
            // says.
            HWND button = ::FindWindowExW(progress, nullptr, L"Button", nullptr);
            Check(button && TextOf(button) == L"Abbrechen", "the progress window's German button",
                  button ? TextOf(button) : L"none");
            ::PostMessageW(progress, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            // The posted message is the command a Cancel button sends, not a mouse click on it.
            // The last step then waits until the window is destroyed.
            return true;
        },
        [&](HWND) { return !::IsWindow(progress); },
    });
}

}  // namespace

// German runs even if English had failures. The count is read after both, and the result is 0 only
// if neither failed a check.
int CheckAccessibility(const std::filesystem::path& programFolder)
{
    English(programFolder);
    German(programFolder);
    if (wineRolesSeen)
        std::printf("NOTE: Wine's Active Accessibility gives the standard controls the client role (10), not "
                    "their own; the roles are checked on Windows only\n");
    std::fprintf(stderr, "%s: %d failed checks\n", Failures() ? "FAILED" : "passed", Failures());
    return Failures() ? 1 : 0;
}

}  // namespace pendrel::guitest
