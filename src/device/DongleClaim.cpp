#include "device/DongleClaim.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace pendrel {

namespace {

constexpr std::size_t kMaxPlainName = 64;

std::uint64_t Fnv1a(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

bool IsPlain(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}

}  // namespace

ClaimSpace ClaimSpace::FromEnvironment()
{
    const char* root = std::getenv("PENDREL_CLAIM_SPACE");
    return root != nullptr && *root != '\0' ? At(root) : System();
}

std::string ClaimName(std::string_view key)
{
    std::string name = "pendrel-";
    for (unsigned char c : key) {
        if (IsPlain(c)) {
            name += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "_%02X", c);
            name += escaped;
        }
    }
    if (name.size() > kMaxPlainName) {
        char hash[20];
        std::snprintf(hash, sizeof hash, "~%016llX", static_cast<unsigned long long>(Fnv1a(key)));
        name.resize(kMaxPlainName);
        name += hash;
    }
    return name;
}

}  // namespace pendrel
