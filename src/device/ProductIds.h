#pragma once
// USB ids of the dongle models the program knows, and the report size and pipe each one uses.
// The vendor id is one set aside for open prototypes; the product ids come from its test range,
// so they are the project's own and collide with no shipped product.
// res/udev/70-pendrel-programmer.rules lists the same ids; a test keeps the two in step.

#include <array>
#include <cstddef>
#include <cstdint>

namespace pendrel {

inline constexpr std::uint16_t kDongleVendorId = 0x1209;

inline constexpr std::uint16_t ProductIdA = 0x0001;
inline constexpr std::uint16_t ProductIdB = 0x0002;
inline constexpr std::uint16_t ProductIdC = 0x0003;
inline constexpr std::uint16_t ProductIdD = 0x0004;
inline constexpr std::uint16_t ProductIdE = 0x0005;

inline constexpr std::array<std::uint16_t, 5> kKnownProductIds = {ProductIdA, ProductIdB, ProductIdC,
                                                                   ProductIdD, ProductIdE};

// The largest report any model uses; report buffers are this wide.
inline constexpr std::size_t kMaxReportSize = 64;

[[nodiscard]] constexpr bool IsKnownProductId(std::uint16_t productId) {
    for (auto id : kKnownProductIds) {
        if (id == productId) return true;
    }
    return false;
}

// Models that must be switched into I2C mode by an enable report before they drive the bus.
[[nodiscard]] constexpr bool NeedsI2cEnable(std::uint16_t productId) {
    return productId == ProductIdA || productId == ProductIdB || productId == ProductIdD || productId == ProductIdE;
}

// Report length of a model: 8 for A, B and C, 64 for D and E, 0 for a model we don't know (its
// reports then carry nothing and every transfer fails).
[[nodiscard]] constexpr std::size_t I2cReportSize(std::uint16_t productId) {
    switch (productId) {
    case ProductIdA:
    case ProductIdB:
    case ProductIdC: return 8;
    case ProductIdD:
    case ProductIdE: return 64;
    default: return 0;
    }
}

// Pipe a model talks on: 2 for E, 1 for every other id.
[[nodiscard]] constexpr int I2cReportPipe(std::uint16_t productId) {
    return productId == ProductIdE ? 2 : 1;
}

}  // namespace pendrel
