// Connect, Write and Read: the dialog's commands that talk to the dongle, and what Connect drives
// in the dialog (status icons, serial label, Write and Read).

#include "app/PendrelProgrammerDlg.h"
#include "MessageBoxTypes.h"
#include "TextIds.h"
#include "panels/ControlIds.h"
#include "panels/ReadWriteCommands.h"

namespace pendrel {

namespace {

int ResourceOf(StatusIcon icon)
{
    switch (icon) {
    case StatusIcon::GreenCheck: return ResourceId::GreenCheckIcon;
    case StatusIcon::YellowBan: return ResourceId::YellowBanIcon;
    case StatusIcon::RedCross: break;
    }
    return ResourceId::RedCrossIcon;
}

// Puts `first` and `second` in place of the text's two "%d".
std::string FormatCounts(std::string text, int first, int second)
{
    for (int value : {first, second}) {
        const auto at = text.find("%d");
        if (at == std::string::npos) break;
        text.replace(at, 2, std::to_string(value));
    }
    return text;
}

}  // namespace

void CPendrelProgrammerDlg::OnConnect()
{
    (void)ConnectWith(ScanPlan{});
}

std::vector<std::uint8_t> CPendrelProgrammerDlg::ConnectWith(const ScanPlan& plan, const std::optional<std::string>& dongle)
{
    return OnConnectSequence(kit_, connection_, *this, plan, dongle);
}

void CPendrelProgrammerDlg::OnWrite()
{
    (void)WritePanels();
}

WriteOutcome CPendrelProgrammerDlg::WritePanels()
{
    return WriteBlock(EncodeConfigBlock(panels_));
}

WriteOutcome CPendrelProgrammerDlg::WriteBlock(const BridgeConfigBlock& block)
{
    host_.SetBusy(true);
    // Its one message comes after the last transfer: the box shows with the normal cursor.
    const WriteOutcome outcome = WriteBlockCommand(kit_, connection_, block, [&](int textId, unsigned type) {
        host_.SetBusy(false);
        ShowLocalizedMessage(textId, type);
    });
    host_.SetBusy(false);
    return outcome;
}

void CPendrelProgrammerDlg::OnRead()
{
    (void)ReadPanels();
}

BlockRead CPendrelProgrammerDlg::ReadPanels()
{
    host_.SetBusy(true);
    // A Read that fails leaves the panels as they were and shows nothing.
    const BlockRead read = ReadCommand(kit_, connection_, panels_);
    host_.SetBusy(false);
    return read;
}

void CPendrelProgrammerDlg::CloseDongle()
{
    pendrel::CloseDongle(kit_, connection_);
}

void CPendrelProgrammerDlg::SetDongleIcon(StatusIcon icon)
{
    controls_.SetIcon(ControlId::DongleStatusIcon, ResourceOf(icon));
}

void CPendrelProgrammerDlg::SetBridgeIcon(StatusIcon icon)
{
    controls_.SetIcon(ControlId::BridgeStatusIcon, ResourceOf(icon));
}

void CPendrelProgrammerDlg::LoadNoSerialText()
{
    LoadNoSerialText(true);
}

std::string CPendrelProgrammerDlg::LocalizedText(int textId)
{
    return LanguageFrame(uiLanguage_, system_.moduleDirectory).Load(textId);
}

void CPendrelProgrammerDlg::SetSerialLabel(const std::string& text)
{
    controls_.SetText(ControlId::SerialLabel, text);
}

void CPendrelProgrammerDlg::EnableWriteAndRead(bool enabled)
{
    controls_.Enable(ControlId::Write, enabled);
    controls_.Enable(ControlId::Read, enabled);
}

void CPendrelProgrammerDlg::ShowError(int textId)
{
    ShowLocalizedMessage(textId, kMessageBoxIconError);
}

void CPendrelProgrammerDlg::ShowErrorNaming(int textId, const std::string& subject)
{
    const LanguageFrame frame(uiLanguage_, system_.moduleDirectory);
    frame.Use([&](const TextLoader& load) {
        const std::string args[] = {subject};
        host_.MessageBox(FormatText(load(textId), args), std::string(kMessageBoxCaption), kMessageBoxIconError);
    });
}

void CPendrelProgrammerDlg::SetBusy(bool busy)
{
    host_.SetBusy(busy);
}

bool CPendrelProgrammerDlg::ReportScanProgress(int address, int total)
{
    // One use of the language library for the whole scan, not one per address.
    if (address == 1 || scanProgressText_.empty()) {
        LanguageFrame(uiLanguage_, system_.moduleDirectory).Use([&](const TextLoader& load) {
            scanProgressText_ = load(IDS_SCAN_PROGRESS);
            host_.SetProgressTitle(load(IDS_SCAN_TITLE));
            host_.SetProgressCancelText(load(IDS_CANCEL));
        });
    }
    return host_.ReportProgress(address, total, FormatCounts(scanProgressText_, address, total));
}

void CPendrelProgrammerDlg::EndScanProgress()
{
    host_.EndProgress();
}

void CPendrelProgrammerDlg::Redraw()
{
    host_.Redraw();
}

}  // namespace pendrel
