#include "app/lang/Utf16.h"

#include "Utf8.h"

namespace pendrel {
namespace {

bool IsHigh(std::uint16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(std::uint16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::string Utf16ToUtf8(std::span<const std::uint16_t> units)
{
    constexpr char32_t kReplacement = 0xFFFD;
    // Every unit becomes at most three bytes (a pair of two units, four). Writing into a string of
    // that size and cutting it to length once is what keeps reading a language's texts cheap.
    std::string out(units.size() * 3, '\0');
    char* to = out.data();
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint16_t u = units[i];
        if (IsHigh(u) && i + 1 < units.size() && IsLow(units[i + 1])) {
            to = PutUtf8(to, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (IsHigh(u) || IsLow(u)) {
            to = PutUtf8(to, kReplacement);
        } else {
            to = PutUtf8(to, u);
        }
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
}

}  // namespace pendrel
