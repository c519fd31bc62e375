/*
 * Builds the names under which claims are held, from a dongle key and the claim space. The key is
 * escaped and, if long, cut and hashed; a space other than the system's adds a hash of its root.
 */
#include "device/DongleClaim.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace pendrel {

namespace {

constexpr std::size_t kMaxPlainName = 64;
// A cut name, then a space's hash: each 17 characters.
static_assert(kMaxClaimSlot == kMaxPlainName + 17 + 17);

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
    // An empty variable counts as unset.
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
    // The hash covers the whole key, so long keys that share their first 64 characters still get
    // different endings.
    if (name.size() > kMaxPlainName) {
        char hash[20];
        std::snprintf(hash, sizeof hash, "~%016llX", static_cast<unsigned long long>(Fnv1a(key)));
        name.resize(kMaxPlainName);
        name += hash;
    }
    return name;
}

std::string ClaimSlot(const ClaimSpace& space, std::string_view key)
{
    std::string slot = ClaimName(key);
    // ClaimName escapes "." in a key, so this suffix cannot be mistaken for part of one.
    if (!space.IsSystem()) {
        char hash[20];
        std::snprintf(hash, sizeof hash, ".%016llX", static_cast<unsigned long long>(Fnv1a(space.Root())));
        slot += hash;
    }
    return slot;
}

}  // namespace pendrel
