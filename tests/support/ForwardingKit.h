#pragma once
// A kit that hands each of the eight operations to another kit, as the kit library offers them
// (it cannot choose among dongles): a test overrides only the calls it watches or changes.

#include "device/DongleKit.h"

namespace pendrel::test {

class ForwardingKit : public DongleKit {
public:
    explicit ForwardingKit(DongleKit& inner) : inner_(inner) {}

    DongleHandle DongleOpen() override { return inner_.DongleOpen(); }
    void DongleSetTimeout(DongleHandle h, std::uint32_t ms) override { inner_.DongleSetTimeout(h, ms); }
    int DongleCount() override { return inner_.DongleCount(); }
    void DongleSerial(DongleHandle h, wchar_t* buffer) override { inner_.DongleSerial(h, buffer); }
    std::uint16_t DongleProductId(DongleHandle h) override { return inner_.DongleProductId(h); }
    int DongleWrite(DongleHandle h, int pipe, const std::uint8_t* r, int n) override { return inner_.DongleWrite(h, pipe, r, n); }
    int DongleRead(DongleHandle h, int pipe, std::uint8_t* b, int n) override { return inner_.DongleRead(h, pipe, b, n); }
    void DongleClose(DongleHandle h) override { inner_.DongleClose(h); }
    std::shared_ptr<const void> KeepClaim(DongleHandle h) override { return inner_.KeepClaim(h); }

private:
    DongleKit& inner_;
};

}  // namespace pendrel::test
