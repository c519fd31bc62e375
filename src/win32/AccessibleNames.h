#pragma once
// Names for assistive technology that a control's own text does not give: the state icons say
// what they show (the same words as on Linux), each list is named by the label or the radio
// before it, and the logo by its name. Buttons, radios, labels and group boxes are named by their
// texts by Windows itself.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/PendrelProgrammerDlg.h"

namespace pendrel::win32 {

// Gives a window its accessible name. The program's own is Active Accessibility's dynamic
// annotation (IAccPropServices::SetHwndPropStr), which screen readers take as the control's name.
class NameAnnotator {
public:
    virtual ~NameAnnotator() = default;
    // Makes `name` the accessible name of `control`; false when the system does not take it.
    virtual bool SetName(HWND control, const std::wstring& name) = 0;
    // Takes back the names given to `control`, before the window goes.
    virtual void Clear(HWND control) = 0;
};

// The annotation through IAccPropServices, on the thread that makes it (COM apartment-threaded).
std::unique_ptr<NameAnnotator> MakeAccPropAnnotator();

// A control of the main dialog and the name it needs.
struct NeededName {
    HWND control;
    std::wstring name;
};

// Every name that the main dialog `window` needs for the state of `dialog` now.
std::vector<NeededName> NeededNames(HWND window, const CPendrelProgrammerDlg& dialog);

// Keeps the names given in step with the dialog: a name that changed is given again and announced.
class AccessibleNames {
public:
    explicit AccessibleNames(std::unique_ptr<NameAnnotator> annotator) : annotator_(std::move(annotator)) {}
    ~AccessibleNames() { Clear(); }
    AccessibleNames(const AccessibleNames&) = delete;
    AccessibleNames& operator=(const AccessibleNames&) = delete;

    void Update(HWND window, const CPendrelProgrammerDlg& dialog);
    void Clear();

private:
    std::unique_ptr<NameAnnotator> annotator_;
    std::map<HWND, std::wstring> given_;
};

// The static controls without an id: the Function 1 icon (SS_ICON) and the logo (SS_BITMAP).
HWND FindUnnamedStatic(HWND window, DWORD staticType);

}  // namespace pendrel::win32
