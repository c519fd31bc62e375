#pragma once
// A block as the wire shows it, "34 0A 45 84", for tables and failure messages.

#include <cstdio>
#include <string>

#include "panels/ConfigBlock.h"

namespace pendrel::test {

inline std::string Hex(const BridgeConfigBlock& block)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X", block.modeByte1, block.addressByte1,
                  block.modeByte2, block.addressByte2);
    return text;
}

}  // namespace pendrel::test
