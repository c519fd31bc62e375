// Fuzz entry for the PE string-table reader: any input must read as "cannot be opened" or as a
// sane table, without crashing, hanging or reading outside the input. Built as a libFuzzer target
// with clang (see CMakeLists.txt), and called directly over the damaged-library corpus by the
// normal test run.

#include "lang/fuzz_pe_strings.h"

#include "app/lang/LanguageLibrary.h"
#include "app/lang/PeStringTable.h"

#include <cstdlib>

namespace pendrel::test {

namespace {

std::string ViolationFor(const std::uint8_t* data, std::size_t size, std::uint16_t uiLanguage)
{
    const StringTableRead read = ReadPeStringTable({data, size}, uiLanguage);
    if (read.texts.has_value() == !read.error.empty()) return "a table and a reason, or neither";
    if (!read.texts) return {};
    // Every text came out of the input: each UTF-16 unit (2 bytes) gives at most 3 UTF-8 bytes.
    std::size_t total = 0;
    for (const auto& [id, text] : read.texts->entries) {
        if (id < 0 || id > 0xFFFF) return "id " + std::to_string(id) + " out of range";
        if (text.empty()) return "empty text stored for id " + std::to_string(id);
        total += text.size();
    }
    if (total > size * 3 / 2) return "texts larger than the input allows: " + std::to_string(total);
    return {};
}

}  // namespace

std::string PeReadViolation(const std::uint8_t* data, std::size_t size)
{
    // The two languages that pick different tables of a library that holds both.
    for (const std::uint16_t language : {kLanguageGermanGermany, kLanguageEnglishUs}) {
        std::string violation = ViolationFor(data, size, language);
        if (!violation.empty()) return "for language " + std::to_string(language) + ": " + violation;
    }
    return {};
}

}  // namespace pendrel::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!pendrel::test::PeReadViolation(data, size).empty()) std::abort();
    return 0;
}
