/*
 * Works out which names screen readers need for the main dialog's controls and hands them to the
 * system. Update takes the full list from NeededNames, computed from the dialog's present state,
 * compares it with given_, which is keyed by window handle, and passes on only the names that
 * differ. Clear walks the same map to take the names back, so an entry stays there until then.
 */
#include "win32/AccessibleNames.h"

#include <initguid.h>  // the GUIDs of oleacc.h, defined here
#include <objbase.h>
#include <oleacc.h>

#include "app/DialogTemplate.h"
#include "app/IconNames.h"
#include "panels/ControlIds.h"
#include "win32/ComApartment.h"
#include "win32/WideText.h"

namespace pendrel::win32 {

namespace {

class AccPropAnnotator final : public NameAnnotator {
public:
    // COM's library comes in when the names are given (it is delay-imported), not with the
    // program: loading it at start would hold up the window's first appearance.
    AccPropAnnotator()
    {
        com_.Enter();
        void* services = nullptr;
        // On failure services_ stays null: SetName then returns false and Clear does nothing, so
        // the dialog runs on without these names.
        if (SUCCEEDED(::CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                         &services)))
            services_ = static_cast<IAccPropServices*>(services);
    }
    ~AccPropAnnotator() override
    {
        // This body runs before com_ is destroyed, so the service is released while the apartment
        // is still entered.
        if (services_) services_->Release();
    }
    AccPropAnnotator(const AccPropAnnotator&) = delete;
    AccPropAnnotator& operator=(const AccPropAnnotator&) = delete;

    bool SetName(HWND control, const std::wstring& name) override
    {
        return services_ &&
               SUCCEEDED(services_->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                                   PROPID_ACC_NAME, name.c_str()));
    }
    void Clear(HWND control) override
    {
        if (!services_) return;
        // Just the name property is taken back; other annotations on the control stay.
        MSAAPROPID name = PROPID_ACC_NAME;
        services_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &name, 1);
    }

private:
    ComApartment com_;  // first in, last out
    IAccPropServices* services_ = nullptr;
};

}  // namespace

std::unique_ptr<NameAnnotator> MakeAccPropAnnotator() { return std::make_unique<AccPropAnnotator>(); }

HWND FindUnnamedStatic(HWND window, DWORD staticType)
{
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[16] = {};
        ::GetClassNameW(child, className, 16);
        // BuildDialogTemplate writes 0xFFFF as the id of a control that has none, so that value
        // marks the candidates here.
        if (::GetDlgCtrlID(child) != 0xFFFF || ::lstrcmpiW(className, L"Static") != 0) continue;
        // The style also carries bits outside the type: SS_ICON with SS_CENTERIMAGE is 0x203, and
        // masking with SS_TYPEMASK (0x1F) leaves 3, which is SS_ICON.
        if ((static_cast<DWORD>(::GetWindowLongPtrW(child, GWL_STYLE)) & SS_TYPEMASK) == staticType) return child;
    }
    return nullptr;
}

std::vector<NeededName> NeededNames(HWND window, const CPendrelProgrammerDlg& dialog)
{
    std::vector<NeededName> names;
    const Controls& controls = dialog.controls();
    // A missing control or an empty name gives no entry, and Update then leaves that control
    // alone.
    const auto add = [&](HWND control, const std::string& name) {
        if (control && !name.empty()) names.push_back({control, Widen(name)});
    };
    for (int id : {ControlId::DongleStatusIcon, ControlId::BridgeStatusIcon, ControlId::Function2StateIcon})
        if (controls.Has(id)) add(::GetDlgItem(window, id), IconName(dialog.iconWords(), id, controls[id].icon));
    add(FindUnnamedStatic(window, SS_ICON), IconName(dialog.iconWords(), kNoControlId, ResourceId::GreenPowerIcon));
    for (const ControlTemplate& t : MainDialogTemplate().controls)
        if (t.kind == ControlKind::Picture && !t.accessibleName.empty())
            add(FindUnnamedStatic(window, SS_BITMAP), std::string(t.accessibleName));
    // A list is named by the text of its label or of the radio beside it, as shown.
    for (const ListLabel& pair : MainDialogListLabels())
        if (controls.Has(pair.label) && MainDialogControl(pair.list))
            add(::GetDlgItem(window, pair.list), controls[pair.label].text);
    return names;
}

void AccessibleNames::Update(HWND window, const CPendrelProgrammerDlg& dialog)
{
    for (const NeededName& needed : NeededNames(window, dialog)) {
        auto given = given_.find(needed.control);
        if (given != given_.end() && given->second == needed.name) continue;
        // A system that does not take the name is not asked again for the same one.
        const bool taken = annotator_ && annotator_->SetName(needed.control, needed.name);
        // Read before given_ is written below: a first name raises no event, a later one that the
        // system took does.
        const bool renamed = given != given_.end();
        given_[needed.control] = needed.name;
        if (taken && renamed) ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, needed.control, OBJID_CLIENT, CHILDID_SELF);
    }
}

void AccessibleNames::Clear()
{
    if (annotator_)
        for (const auto& [control, name] : given_) annotator_->Clear(control);
    // With the map empty, a later Update gives the needed names afresh.
    given_.clear();
}

}  // namespace pendrel::win32
