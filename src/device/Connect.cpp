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

// What the user is told when no dongle could be used.
void ShowOpenProblem(ConnectView& view, const DongleOpening& opening) {
    view.SetBusy(false);
    switch (opening.problem) {
    case OpenProblem::InUse: view.ShowError(IDS_DONGLE_IN_USE); return;
    case OpenProblem::NoPermission: view.ShowErrorNaming(IDS_DONGLE_NO_PERMISSION, opening.subject); return;
    case OpenProblem::LibraryMissing: view.ShowErrorNaming(IDS_USB_LIBRARY_MISSING, opening.subject); return;
    case OpenProblem::NotAttached: view.ShowErrorNaming(IDS_DONGLE_NOT_ATTACHED, opening.subject); return;
    case OpenProblem::CannotChoose: view.ShowError(IDS_DONGLE_CANNOT_CHOOSE); return;
    case OpenProblem::ClaimFailed: view.ShowErrorNaming(IDS_DONGLE_CLAIM_FAILED, opening.subject); return;
    case OpenProblem::ClaimForeign: view.ShowErrorNaming(IDS_DONGLE_CLAIM_FOREIGN, opening.subject); return;
    case OpenProblem::Several: view.ShowError(IDS_TOO_MANY_DONGLES); return;
    case OpenProblem::None:
    case OpenProblem::NoDongle: break;
    }
    view.ShowError(IDS_NO_DONGLE);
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
                    std::vector<std::uint8_t>& answering, const DongleOpening& opening, bool chosen) {
    DongleHandle handle = connection.dongleHandle;
    if (handle == nullptr) {
        // Without a choice, more than one dongle is the thing to say, also when the first one is
        // held by another program (a line on it): this Connect would not use it anyway.
        const bool held = opening.problem == OpenProblem::InUse || opening.problem == OpenProblem::ClaimForeign;
        if (!chosen && held && kit.DongleCount() > 1) {
            connection.problem = OpenProblem::Several;
            ShowFailure(view, IDS_TOO_MANY_DONGLES);
            view.SetDongleIcon(StatusIcon::YellowBan);
            return;
        }
        ShowOpenProblem(view, opening);
        view.SetDongleIcon(StatusIcon::RedCross);
        return;
    }
    if (!chosen && kit.DongleCount() != 1) {
        // Not used, so not kept: the claim would keep a line from the dongle while the message
        // says that this program uses none.
        kit.DongleClose(handle);
        connection.dongleHandle = nullptr;
        connection.problem = OpenProblem::Several;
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
                                            const ScanPlan& plan, const std::optional<std::string>& dongleSerial) {
    std::vector<std::uint8_t> answering;
    view.SetBusy(true);
    // The program holds its claim, not a handle: the earlier handle is closed before the dongle
    // is opened again (a kit library may allow one open at a time), and a share in its claim is
    // kept across, so that no other program takes the dongle in between.
    std::shared_ptr<const void> claim = kit.KeepClaim(connection.dongleHandle);
    if (connection.dongleHandle != nullptr) kit.DongleClose(connection.dongleHandle);
    connection.dongleHandle = nullptr;
    const DongleOpening opening = kit.OpenDongle(dongleSerial);
    claim.reset();  // the new handle holds the claim now, or the dongle is not ours any more
    connection.dongleHandle = opening.handle;
    connection.problem = opening.problem;
    kit.DongleSetTimeout(connection.dongleHandle, kConnectReadTimeoutMs);  // harmless for nullptr

    view.SetDongleIcon(StatusIcon::RedCross);
    view.SetBridgeIcon(StatusIcon::RedCross);
    view.LoadNoSerialText();
    connection.dongleConnected = false;
    connection.bridgeAddress = 0;
    // Nothing may reach the bus for address 0 while no bridge is known.
    view.EnableWriteAndRead(false);

    ConnectAndScan(kit, connection, view, plan, answering, opening, dongleSerial.has_value());
    view.SetBusy(false);
    view.Redraw();
    return answering;
}

void CloseDongle(DongleKit& kit, Connection& connection) {
    kit.DongleClose(connection.dongleHandle);
    connection = Connection{};
}

}  // namespace pendrel
