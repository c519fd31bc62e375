#include "device/Connect.h"

#include <algorithm>
#include <array>

#include "TextIds.h"
#include "device/I2cTransport.h"
#include "device/SerialText.h"

namespace pendrel {
namespace {

// Shows a failure's message with the normal cursor, as the box waits for the user.
void ShowFailure(ConnectView& view, int textId) {
    view.SetBusy(false);
    view.ShowError(textId);
}

enum class ScanOutcome { Found, NotFound, Cancelled };

ScanOutcome ScanForBridge(DongleKit& kit, Connection& connection, ConnectView& view, const ScanPlan& plan,
                          std::vector<std::uint8_t>& answering) {
    ScanOutcome outcome = ScanOutcome::NotFound;
    const int first = std::max(plan.firstAddress, 1);
    const int last = std::min(plan.lastAddress, kScanAddressCount);
    const int total = last - first + 1;
    for (int address = first; address <= last; ++address) {
        if (!view.ReportScanProgress(address - first + 1, total)) {
            outcome = ScanOutcome::Cancelled;
            break;
        }
        if (I2cProbe(kit, connection.dongleHandle, static_cast<std::uint8_t>(address))) {
            answering.push_back(static_cast<std::uint8_t>(address));
            if (outcome == ScanOutcome::NotFound) connection.bridgeAddress = static_cast<std::uint8_t>(address << 1);
            outcome = ScanOutcome::Found;
            if (plan.stopAtFirst) break;
        }
    }
    // A cancelled scan knows no bridge, even when an address answered before the Cancel.
    if (outcome == ScanOutcome::Cancelled) connection.bridgeAddress = 0;
    view.EndScanProgress();
    return outcome;
}

// Steps after the state is reset; returns when the outcome is shown (the caller redraws).
void ConnectAndScan(DongleKit& kit, Connection& connection, ConnectView& view, const ScanPlan& plan,
                    std::vector<std::uint8_t>& answering) {
    DongleHandle handle = connection.dongleHandle;
    if (handle == nullptr) {
        ShowFailure(view, IDS_NO_DONGLE);
        view.SetDongleIcon(StatusIcon::RedCross);
        return;
    }
    if (kit.DongleCount() != 1) {
        ShowFailure(view, IDS_TOO_MANY_DONGLES);
        view.SetDongleIcon(StatusIcon::YellowBan);
        return;
    }

    std::array<wchar_t, kSerialBufferLength> serial{};
    kit.DongleSerial(handle, serial.data());
    const std::string serialText = SerialToUtf8(serial.data(), serial.size() - 1);
    // Without a serial the label keeps "No Serialnumber" rather than a prefix with nothing after it.
    if (!serialText.empty()) view.SetSerialLabel(view.LocalizedText(IDS_SERIAL_PREFIX) + " " + serialText);

    I2cEnable(kit, handle);
    view.SetDongleIcon(StatusIcon::GreenCheck);
    connection.dongleConnected = true;

    switch (ScanForBridge(kit, connection, view, plan, answering)) {
    case ScanOutcome::Found:
        view.SetBridgeIcon(StatusIcon::GreenCheck);
        view.EnableWriteAndRead(true);
        break;
    case ScanOutcome::NotFound:
        ShowFailure(view, IDS_NO_BRIDGE);
        view.SetBridgeIcon(StatusIcon::RedCross);
        break;
    case ScanOutcome::Cancelled:
        // The user stopped the scan: the dongle stays connected, no bridge is known, no message.
        view.SetBridgeIcon(StatusIcon::RedCross);
        break;
    }
}

}  // namespace

std::vector<std::uint8_t> OnConnectSequence(DongleKit& kit, Connection& connection, ConnectView& view,
                                            const ScanPlan& plan) {
    std::vector<std::uint8_t> answering;
    view.SetBusy(true);
    // A handle from an earlier Connect would otherwise stay open for the rest of the run.
    if (connection.dongleHandle != nullptr) kit.DongleClose(connection.dongleHandle);
    connection.dongleHandle = kit.DongleOpen();
    kit.DongleSetTimeout(connection.dongleHandle, kConnectReadTimeoutMs);  // harmless for nullptr

    view.SetDongleIcon(StatusIcon::RedCross);
    view.SetBridgeIcon(StatusIcon::RedCross);
    view.LoadNoSerialText();
    connection.dongleConnected = false;
    connection.bridgeAddress = 0;
    // Nothing may reach the bus for address 0 while no bridge is known.
    view.EnableWriteAndRead(false);

    ConnectAndScan(kit, connection, view, plan, answering);
    view.SetBusy(false);
    view.Redraw();
    return answering;
}

void CloseDongle(DongleKit& kit, Connection& connection) {
    kit.DongleClose(connection.dongleHandle);
    connection = Connection{};
}

}  // namespace pendrel
