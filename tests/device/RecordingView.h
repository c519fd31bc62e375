/*
 * Stands in for the dialog while Connect runs: each override updates the visible state where there
 * is one and appends a short line to calls, so a test can compare both the order of calls and the
 * final look. Scan progress is checked as it arrives, and its return value lets a test cancel the
 * scan at a chosen address. Text lookups leave no line.
 */
#pragma once
// A ConnectView that records what Connect asks of the dialog, one line per call, and keeps the
// state the dialog would show.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ExecutableText.h"
#include "device/Connect.h"

namespace pendrel {

inline std::string IconName(StatusIcon icon) {
    switch (icon) {
    case StatusIcon::RedCross: return "red";
    case StatusIcon::GreenCheck: return "green";
    case StatusIcon::YellowBan: return "yellow";
    }
    return "?";
}

// Progress reports are counted, not recorded.
class RecordingView final : public ConnectView {
public:
    std::vector<std::string> calls;
    int progressReports = 0;
    int lastProgressAddress = 0;
    int cancelAtAddress = 0;  // 0: never cancel

    // The state the dialog would show after the calls so far.
    StatusIcon dongleIcon = StatusIcon::RedCross;
    StatusIcon bridgeIcon = StatusIcon::RedCross;
    std::string serialLabel;
    bool writeAndReadEnabled = false;

    int expectedTotal = 127;  // addresses the scan plan covers

    void SetDongleIcon(StatusIcon icon) override { dongleIcon = icon; calls.push_back("dongle " + IconName(icon)); }
    void SetBridgeIcon(StatusIcon icon) override { bridgeIcon = icon; calls.push_back("bridge " + IconName(icon)); }
    void LoadNoSerialText() override { serialLabel = "<139>"; calls.push_back("label 139"); }
    // An id without a text gives "?", so a missing text shows up in the recorded label or error
    // instead of stopping the test.
    std::string LocalizedText(int textId) override { return std::string(ExecutableText(textId).value_or("?")); }
    void SetSerialLabel(const std::string& text) override { serialLabel = text; calls.push_back("label " + text); }
    void EnableWriteAndRead(bool enabled) override {
        writeAndReadEnabled = enabled;
        calls.push_back(enabled ? "enable" : "disable");
    }
    void ShowError(int textId) override { calls.push_back("error " + std::to_string(textId)); }
    void ShowErrorNaming(int textId, const std::string& subject) override {
        calls.push_back("error " + std::to_string(textId) + " " + subject);
    }
    void SetBusy(bool busy) override { calls.push_back(busy ? "busy" : "idle"); }
    bool ReportScanProgress(int address, int total) override {
        EXPECT_EQ(total, expectedTotal);
        // Addresses must arrive as 1, 2, 3 and so on. Nothing here resets lastProgressAddress, so
        // a second scan on the same view needs it set back to 0 first.
        EXPECT_EQ(address, lastProgressAddress + 1) << "progress skipped an address";
        lastProgressAddress = address;
        // Only the first report of the view's life adds "scan"; a later scan adds no such line
        // unless progressReports is reset.
        if (progressReports++ == 0) calls.push_back("scan");
        // False asks the scan to stop. Since addresses start at 1, the default of 0 matches none.
        return address != cancelAtAddress;
    }
    void EndScanProgress() override { calls.push_back("scan end"); }
    void Redraw() override { calls.push_back("redraw"); }

    // The prefix catches both error forms, with and without a subject, and keeps their order.
    [[nodiscard]] std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& c : calls) {
            if (c.starts_with("error")) errors.push_back(c);
        }
        return errors;
    }
};

}  // namespace pendrel
