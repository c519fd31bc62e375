#pragma once
// A dongle kit for transport tests: records every report written and read, and answers with
// scripted transfer counts and reply bytes.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "device/DongleKit.h"

namespace pendrel::test {

class ScriptedKit final : public DongleKit {
public:
    static constexpr int kFull = -1;  // a transfer count of the full length asked for

    struct Transfer {
        int pipe = 0;
        std::vector<std::uint8_t> bytes;
    };

    std::uint16_t productId = 0;
    int writeResult = kFull;
    int readResult = kFull;
    std::vector<std::uint8_t> reply;  // copied over the buffer's start on every read
    std::vector<Transfer> writes;
    std::vector<Transfer> reads;      // pipe and length of every read

    DongleHandle DongleOpen() override { return this; }
    void DongleSetTimeout(DongleHandle, std::uint32_t) override {}
    int DongleCount() override { return 1; }
    void DongleSerial(DongleHandle, wchar_t* buffer) override { buffer[0] = L'\0'; }
    std::uint16_t DongleProductId(DongleHandle) override { return productId; }
    int DongleWrite(DongleHandle, int pipe, const std::uint8_t* report, int length) override {
        writes.push_back({pipe, std::vector<std::uint8_t>(report, report + length)});
        if (length == 0) return 0;
        return writeResult == kFull ? length : writeResult;
    }
    int DongleRead(DongleHandle, int pipe, std::uint8_t* buffer, int length) override {
        reads.push_back({pipe, std::vector<std::uint8_t>(static_cast<std::size_t>(length))});
        const int n = readResult == kFull ? length : readResult;
        std::copy_n(reply.begin(), std::min<std::size_t>(reply.size(), static_cast<std::size_t>(std::max(n, 0))),
                    buffer);
        return n;
    }
    void DongleClose(DongleHandle) override {}
};

// `leading` followed by zeros up to `length`.
inline std::vector<std::uint8_t> Padded(std::vector<std::uint8_t> leading, std::size_t length) {
    leading.resize(length, 0);
    return leading;
}

}  // namespace pendrel::test
