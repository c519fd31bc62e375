#include "device/I2cTransport.h"

#include <algorithm>

#include "device/I2cReports.h"

namespace pendrel {
namespace {

// One report buffer, cleared over the whole report length of the dongle's model.
struct Report {
    std::array<std::uint8_t, kMaxReportSize> bytes{};
    int length = 0;
    int pipe = 1;

    explicit Report(std::uint16_t productId)
        : length(static_cast<int>(I2cReportSize(productId))), pipe(I2cReportPipe(productId)) {}

    // Sets the leading bytes; a model with a short (or zero) report length keeps only what fits.
    void Set(std::initializer_list<std::uint8_t> leading) {
        std::size_t i = 0;
        for (auto b : leading) {
            if (i >= static_cast<std::size_t>(length)) break;
            bytes[i++] = b;
        }
    }

    [[nodiscard]] int Write(DongleKit& kit, DongleHandle handle) {
        return kit.DongleWrite(handle, pipe, bytes.data(), length);
    }
    // The reply lands in the same buffer, over the request.
    [[nodiscard]] int Read(DongleKit& kit, DongleHandle handle) {
        return kit.DongleRead(handle, pipe, bytes.data(), length);
    }
};

constexpr std::uint8_t Id(ReportId id) { return static_cast<std::uint8_t>(id); }
constexpr std::uint8_t WriteLength(int bytesAfterByte1) {
    return static_cast<std::uint8_t>(kWriteLengthFlags | bytesAfterByte1);
}
constexpr std::uint8_t ReadAddress(std::uint8_t busAddress) { return static_cast<std::uint8_t>(busAddress | 1); }

}  // namespace

void I2cEnable(DongleKit& kit, DongleHandle handle) {
    const std::uint16_t productId = kit.DongleProductId(handle);
    if (!NeedsI2cEnable(productId)) return;
    Report report(productId);
    report.Set({Id(ReportId::I2cEnable), kEnableOn});
    (void)report.Write(kit, handle);  // the dongle gives no reply and the result tells nothing
}

bool I2cProbe(DongleKit& kit, DongleHandle handle, std::uint8_t address) {
    if (address == 0 || address > kMaxI2cAddress) return false;
    const auto busAddress = static_cast<std::uint8_t>(address << 1);
    const std::uint16_t productId = kit.DongleProductId(handle);
    Report report(productId);
    if (productId == ProductIdD) {
        report.Set({Id(ReportId::I2cWrite), WriteLength(2), busAddress, 0x00});
    } else {
        report.Set({Id(ReportId::I2cReadRequest), kProbeByteCount, ReadAddress(busAddress), 0x00});
    }
    if (report.Write(kit, handle) <= 0) return false;
    // Byte 1 of the buffer still holds the request's own 0x02 in the read form, so only a reply
    // that reached byte 1 may count as an answer.
    if (report.Read(kit, handle) < 2) return false;
    return report.bytes[1] == kProbeByteCount;
}

void I2cSetRegisterPointer(DongleKit& kit, DongleHandle handle, std::uint8_t bridgeAddress) {
    Report report(kit.DongleProductId(handle));
    report.Set({Id(ReportId::I2cWrite), WriteLength(2), bridgeAddress, kBridgeBlockRegister});
    if (report.length == 0 || report.Write(kit, handle) != report.length) return;
    (void)report.Read(kit, handle);  // the reply's content says nothing the caller needs
}

I2cResult I2cWriteBlock(DongleKit& kit, DongleHandle handle, std::uint8_t bridgeAddress, const BridgeBlock& block) {
    Report report(kit.DongleProductId(handle));
    report.Set({Id(ReportId::I2cWrite), WriteLength(2 + kBridgeBlockSize), bridgeAddress, kBridgeBlockRegister,
                block[0], block[1], block[2], block[3]});
    // A model without reports sends nothing, and nothing sent is no success.
    if (report.length == 0 || report.Write(kit, handle) != report.length) return I2cResult::SendFailed;
    if (report.Read(kit, handle) != report.length) return I2cResult::NoReply;
    return I2cResult::Ok;
}

I2cBlockRead I2cReadBlock(DongleKit& kit, DongleHandle handle, std::uint8_t bridgeAddress) {
    Report report(kit.DongleProductId(handle));
    report.Set({Id(ReportId::I2cReadRequest), kBridgeBlockSize, ReadAddress(bridgeAddress), 0x00});
    I2cBlockRead read;
    if (report.length == 0 || report.Write(kit, handle) != report.length) {
        read.result = I2cResult::SendFailed;
        return read;
    }
    if (report.Read(kit, handle) != report.length) {
        read.result = I2cResult::NoReply;
        return read;
    }
    read.result = I2cResult::Ok;
    read.count = report.bytes[1];
    std::copy_n(report.bytes.begin() + 2, kBridgeBlockSize, read.data.begin());
    return read;
}

}  // namespace pendrel
