// The dialog's message map: which handler each user action reaches, and what the platform does
// with the action before the handler runs (a click checks an automatic radio, a choice selects a
// row).

#include "TextIds.h"
#include "app/Menus.h"
#include "app/PendrelProgrammerDlg.h"
#include "app/UserGuide.h"
#include "panels/ControlIds.h"

namespace pendrel {

namespace {

// The panel whose address radio is `controlId`, if it is one.
std::optional<Panel> PanelOfRadio(int controlId)
{
    for (Panel panel : kPanels)
        for (int radio : BindingOf(panel).radios)
            if (radio == controlId) return panel;
    return std::nullopt;
}

}  // namespace

void CPendrelProgrammerDlg::UserClicks(int controlId)
{
    if (ended_ || !controls_.Has(controlId) || !controls_[controlId].enabled) return;
    if (const auto panel = PanelOfRadio(controlId)) {
        const auto& radios = BindingOf(*panel).radios;
        for (int i = 0; i < 3; ++i)
            if (radios[i] == controlId) controls_.CheckRadio(radios, i);
        OnSelectAddressType(*panel);
        return;
    }
    switch (controlId) {
    case ControlId::Connect: OnConnect(); break;
    case ControlId::Write: OnWrite(); break;
    case ControlId::Read: OnRead(); break;
    default: break;
    }
}

void CPendrelProgrammerDlg::UserSelectsRow(int listId, int row)
{
    if (ended_ || !controls_.Has(listId) || !controls_[listId].enabled) return;
    controls_.SelectRow(listId, row);
    if (listId == ControlId::Function1ModeList) OnSelectMode(Panel::Function1);
    if (listId == ControlId::Function2ModeList) OnSelectMode(Panel::Function2);
}

void CPendrelProgrammerDlg::UserChoosesCommand(int commandId)
{
    if (ended_) return;
    switch (commandId) {
    case CommandId::Exit:
    case CommandId::ExitGerman: OnExit(); break;
    case CommandId::SaveConfig:
    case CommandId::SaveConfigGerman: OnSaveConfig(); break;
    case CommandId::OpenConfig:
    case CommandId::OpenConfigGerman: OnOpenConfig(); break;
    case CommandId::About:
    case CommandId::AboutGerman: OnAbout(); break;
    case CommandId::Help: OnHelp(); break;
    default: break;
    }
}

// Windows would take Enter for the dialog's OK and end it. Keyboard users press Enter to confirm
// a choice in a list or a radio group, and the dialog has no OK button: Enter ends nothing and
// loses no setting. Escape and the close button still end the dialog.
void CPendrelProgrammerDlg::UserPressesEnter() {}

void CPendrelProgrammerDlg::UserPressesEscape()
{
    if (ended_) return;
    CloseDongle();
    EndDialog(kDialogResultCancel);
}

void CPendrelProgrammerDlg::OnClose()
{
    if (ended_) return;
    CloseDongle();
    EndDialog(kDialogResultCancel);
}

void CPendrelProgrammerDlg::OnExit()
{
    CloseDongle();
    EndDialog(kDialogResultOk);
}

void CPendrelProgrammerDlg::OnAbout()
{
    host_.ShowAbout();
}

// The guide in the dialog's language, in the desktop's browser; a message says where it belongs
// when it is missing or nothing could show it.
void CPendrelProgrammerDlg::OnHelp()
{
    const bool german = germanTexts_ != 0;
    const auto page = FindUserGuide(system_.moduleDirectory, german);
    if (page && host_.OpenDocument(*page)) return;
    // The page that no viewer could show, or where the installed guide belongs.
    const std::u8string where =
        (page ? *page : InstalledUserGuide(system_.moduleDirectory) / (german ? "de" : "en") / "index.html").u8string();
    LanguageFrame(uiLanguage_, system_.moduleDirectory).Use([&](const TextLoader& load) {
        const std::string path(where.begin(), where.end());
        host_.MessageBox(FormatText(load(IDS_GUIDE_MISSING), {&path, 1}), std::string(kMessageBoxCaption),
                         kMessageBoxIconError);
    });
}

void CPendrelProgrammerDlg::OnSelectMode(Panel panel)
{
    panels_.OnSelectMode(panel);
}

void CPendrelProgrammerDlg::OnSelectAddressType(Panel panel)
{
    panels_.OnSelectAddressType(panel);
}

void CPendrelProgrammerDlg::EndDialog(int result)
{
    ended_ = true;
    host_.EndDialog(result);
}

}  // namespace pendrel
