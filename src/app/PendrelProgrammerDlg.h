#pragma once
// The main dialog, the one window of the program and the owner of all its run-time state: the
// controls (as data), both function panels, the open dongle and the bridge address, and the
// language chosen at start-up. Handlers change that state and ask the host for anything modal;
// they never touch a widget.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/DialogHost.h"
#include "app/IconNames.h"
#include "app/LanguageFrame.h"
#include "device/Connect.h"
#include "device/DongleKit.h"
#include "device/TransferKit.h"
#include "panels/Controls.h"
#include "panels/FunctionPanels.h"
#include "panels/ReadWriteCommands.h"

namespace pendrel {

// What the platform tells the dialog: the user's interface language and where the executable
// (and so the language libraries) lives.
struct SystemServices {
    std::function<std::uint16_t()> userDefaultUiLanguage;
    std::filesystem::path moduleDirectory;
};

// The message-box caption, the same in every language.
inline constexpr std::string_view kMessageBoxCaption = "Ravelin-DALI-Gateway Programmer";

class CPendrelProgrammerDlg : private ConnectView {
public:
    CPendrelProgrammerDlg(DialogHost& host, DongleKit& kit, SystemServices system);
    CPendrelProgrammerDlg(const CPendrelProgrammerDlg&) = delete;
    CPendrelProgrammerDlg& operator=(const CPendrelProgrammerDlg&) = delete;

    // Creates the controls from template 102, then puts texts, lists, icons and menu in place.
    bool OnInitDialog();

    // What the platform does with a user's action, then the notification it sends.
    void UserClicks(int controlId);                  // a click checks an automatic radio
    void UserSelectsRow(int listId, int row);        // a choice selects the row
    void UserChoosesCommand(int commandId);          // a menu item
    void UserPressesEnter();                         // Enter not taken by a push button: nothing
    void UserPressesEscape();                        // Escape: Cancel
    void OnClose();                                  // the window's close button

    // Handlers, by the routing of the message map.
    void OnConnect();
    void OnWrite();
    void OnRead();
    void OnSelectMode(Panel panel);
    void OnSelectAddressType(Panel panel);
    void OnSaveConfig();
    void OnOpenConfig();
    void OnExit();
    void OnAbout();
    void OnHelp();  // F1, the standard Help command: the user guide

    // The device commands with their outcome, for a front end without buttons (the command line)
    // that reports the outcome itself. The buttons' handlers run these and drop the outcome.
    // Connect by `plan`, to the dongle with serial number `dongle` when one is given (among
    // several); returns the 7-bit addresses that answered.
    std::vector<std::uint8_t> ConnectWith(const ScanPlan& plan, const std::optional<std::string>& dongle = std::nullopt);
    // Write of `block` with Write's one message; WritePanels writes the panels as OnWrite does.
    [[nodiscard]] WriteOutcome WriteBlock(const BridgeConfigBlock& block);
    [[nodiscard]] WriteOutcome WritePanels();
    // Read as OnRead does: the panels show the block when it was valid.
    [[nodiscard]] BlockRead ReadPanels();
    // The kit as the commands call it: every call through the host's RunTransfer.
    DongleKit& kit() { return kit_; }

    // Text colour of a control as a Windows colour reference (0x00BBGGRR); nullopt keeps the
    // base colour. Only the serial label has its own: green while a dongle is connected.
    std::optional<std::uint32_t> OnCtlColor(int controlId) const;

    // Localized texts: one use of the language library each.
    bool ApplyLocalizedTexts();
    void SetLocalizedText(int controlId, int textId, const TextLoader& load);
    void ShowLocalizedMessage(int textId, unsigned type);
    std::string LoadNoSerialText(bool setLabel);

    const Controls& controls() const { return controls_; }
    FunctionPanels& panels() { return panels_; }
    int menuId() const { return menuId_; }
    std::uint16_t uiLanguage() const { return uiLanguage_; }
    int germanTexts() const { return germanTexts_; }
    // The words in which the view names the state icons, loaded with the captions at start-up.
    const IconWords& iconWords() const { return iconWords_; }
    bool dongleConnected() const { return connection_.dongleConnected; }
    const Connection& connection() const { return connection_; }
    bool ended() const { return ended_; }

private:
    void CreateControls();
    void CloseDongle();

    // What Connect drives in the dialog.
    void SetDongleIcon(StatusIcon icon) override;
    void SetBridgeIcon(StatusIcon icon) override;
    void LoadNoSerialText() override;
    std::string LocalizedText(int textId) override;
    void SetSerialLabel(const std::string& text) override;
    void EnableWriteAndRead(bool enabled) override;
    void ShowError(int textId) override;
    void ShowErrorNaming(int textId, const std::string& subject) override;
    void SetBusy(bool busy) override;
    bool ReportScanProgress(int address, int total) override;
    void EndScanProgress() override;
    void Redraw() override;
    void EndDialog(int result);

    DialogHost& host_;
    TransferKit kit_;  // every kit call goes through the host's RunTransfer
    SystemServices system_;
    Controls controls_;
    FunctionPanels panels_{controls_};
    int menuId_;
    Connection connection_;
    std::string scanProgressText_;
    std::uint16_t uiLanguage_ = 0;
    int germanTexts_ = 0;
    IconWords iconWords_;
    bool ended_ = false;
};

}  // namespace pendrel
