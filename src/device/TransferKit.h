#pragma once
// A kit that hands every call of another kit to a transfer runner, so that a front end can run the
// dongle's calls off its event loop (or inline) without the commands knowing. When the runner
// gives up on a call (the user cancelled), the call reports failure as the kit would for a dongle
// that does not answer, and the abandoned call keeps its own copies of every buffer it uses, so it
// can finish later without touching the caller's memory.

#include <functional>

#include "device/DongleKit.h"

namespace pendrel {

// Runs `work` and returns true once it has run; false when it was abandoned (it still runs to the
// end later, and calls stay in order).
using TransferRunner = std::function<bool(const std::function<void()>& work)>;

class TransferKit final : public DongleKit {
public:
    TransferKit(DongleKit& inner, TransferRunner run) : inner_(inner), run_(std::move(run)) {}

    DongleHandle DongleOpen() override;
    void DongleSetTimeout(DongleHandle handle, std::uint32_t milliseconds) override;
    int DongleCount() override;
    void DongleSerial(DongleHandle handle, wchar_t* buffer) override;
    std::uint16_t DongleProductId(DongleHandle handle) override;
    int DongleWrite(DongleHandle handle, int pipe, const std::uint8_t* report, int length) override;
    int DongleRead(DongleHandle handle, int pipe, std::uint8_t* buffer, int length) override;
    void DongleClose(DongleHandle handle) override;
    DongleOpening OpenDongle(const std::optional<std::string>& serial) override;
    bool CanChooseDongle() const override;
    std::vector<AttachedDongle> AttachedDongles() override;
    std::shared_ptr<const void> KeepClaim(DongleHandle handle) override;

private:
    DongleKit& inner_;
    TransferRunner run_;
};

}  // namespace pendrel
