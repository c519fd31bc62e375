#pragma once
// A kit that writes every report it carries, both ways, as the simulated dongle's trace lines
// ("> pipe 1: 02 C6 40 08 34 0A 45 84"), to a stream, and otherwise hands every call to another
// kit. The command line's --verbose puts it around the real or the simulated kit alike.

#include <ostream>

#include "device/DongleKit.h"

namespace pendrel {

class TraceKit final : public DongleKit {
public:
    TraceKit(DongleKit& inner, std::ostream& sink) : inner_(inner), sink_(sink) {}

    DongleHandle DongleOpen() override { return inner_.DongleOpen(); }
    void DongleSetTimeout(DongleHandle handle, std::uint32_t ms) override { inner_.DongleSetTimeout(handle, ms); }
    int DongleCount() override { return inner_.DongleCount(); }
    void DongleSerial(DongleHandle handle, wchar_t* buffer) override { inner_.DongleSerial(handle, buffer); }
    std::uint16_t DongleProductId(DongleHandle handle) override { return inner_.DongleProductId(handle); }
    int DongleWrite(DongleHandle handle, int pipe, const std::uint8_t* report, int length) override;
    int DongleRead(DongleHandle handle, int pipe, std::uint8_t* buffer, int length) override;
    void DongleClose(DongleHandle handle) override { inner_.DongleClose(handle); }
    DongleOpening OpenDongle(const std::optional<std::string>& serial) override { return inner_.OpenDongle(serial); }
    bool CanChooseDongle() const override { return inner_.CanChooseDongle(); }
    std::vector<AttachedDongle> AttachedDongles() override { return inner_.AttachedDongles(); }
    std::shared_ptr<const void> KeepClaim(DongleHandle handle) override { return inner_.KeepClaim(handle); }

private:
    DongleKit& inner_;
    std::ostream& sink_;
};

}  // namespace pendrel
