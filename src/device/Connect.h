#pragma once
// Connect and close: open exactly one dongle, show its serial number, switch it into I2C mode
// and scan the bus for the bridge; close the dongle when the dialog ends. Free of any dialog
// type: it drives a ConnectView, which the main dialog implements.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/DongleKit.h"

namespace pendrel {

enum class StatusIcon { RedCross, GreenCheck, YellowBan };

// The dialog's link state; all zero until the first Connect.
struct Connection {
    DongleHandle dongleHandle = nullptr;
    std::uint8_t bridgeAddress = 0;  // 7-bit address × 2 (2 to 254); 0: no bridge known
    bool dongleConnected = false;    // the last Connect found exactly one dongle and scanned
    OpenProblem problem = OpenProblem::None;  // why the last Connect had no dongle to use
};

// Read time-out that Connect sets on every dongle it opens.
inline constexpr std::uint32_t kConnectReadTimeoutMs = 1000;

// Number of addresses the scan covers (1 to 127).
inline constexpr int kScanAddressCount = 127;

class ConnectView {
public:
    virtual ~ConnectView() = default;
    virtual void SetDongleIcon(StatusIcon icon) = 0;
    virtual void SetBridgeIcon(StatusIcon icon) = 0;
    virtual void LoadNoSerialText() = 0;                 // serial label := localized text 139
    virtual std::string LocalizedText(int textId) = 0;   // one text through the language frame
    virtual void SetSerialLabel(const std::string& text) = 0;
    virtual void EnableWriteAndRead(bool enabled) = 0;
    virtual void ShowError(int textId) = 0;              // localized message box, type 0x10
    // The same with `subject` in place of the text's %s.
    virtual void ShowErrorNaming(int textId, const std::string& subject) = 0;
    virtual void SetBusy(bool busy) = 0;                 // busy cursor while Connect runs
    // Called before each probe with the address about to be probed; false: the user cancelled.
    virtual bool ReportScanProgress(int address, int total) = 0;
    virtual void EndScanProgress() = 0;
    virtual void Redraw() = 0;
};

// Which addresses a Connect probes. The dialog's Connect probes 1 to 127 and stops at the first
// that answers; the command line may talk to one given address, or list every address that
// answers (the first is still taken as the bridge).
struct ScanPlan {
    int firstAddress = 1;
    int lastAddress = kScanAddressCount;
    bool stopAtFirst = true;

    [[nodiscard]] static ScanPlan OnlyAddress(std::uint8_t address) { return {address, address, true}; }
    [[nodiscard]] static ScanPlan EveryAddress() { return {1, kScanAddressCount, false}; }
};

// The Connect button. A repeated Connect closes the earlier handle, then opens the dongle again,
// keeping the claim on it throughout (DongleKit::KeepClaim), so no other program takes it between;
// every Connect disables Write and Read until it finds the bridge. Cancel during the scan leaves
// the dongle connected without a bridge and shows no message. A dongle that cannot be used is
// not kept open: its claim would keep every other program from it.
// `dongleSerial` chooses one dongle among several (a kit that can choose); without it exactly one
// must be attached. Returns the 7-bit addresses that answered, ascending.
std::vector<std::uint8_t> OnConnectSequence(DongleKit& kit, Connection& connection, ConnectView& view,
                                            const ScanPlan& plan = {},
                                            const std::optional<std::string>& dongleSerial = std::nullopt);

// Closes the dongle (nullptr is fine) and clears the link state, so a second close does nothing.
void CloseDongle(DongleKit& kit, Connection& connection);

}  // namespace pendrel
