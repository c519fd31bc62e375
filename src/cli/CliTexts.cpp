/*
 * Loads a text through a LanguageFrame built for that one call and fills in its arguments.
 * LanguageAskedFor searches the raw arguments separately, because a usage error from the parser
 * carries no options and so no language.
 */
#include "cli/CliTexts.h"

#include "app/LanguageFrame.h"
#include "app/lang/LanguageLibrary.h"

namespace pendrel::cli {

std::string CliTexts::operator()(int textId, const std::vector<std::string>& args) const
{
    return FormatText(LanguageFrame(language_, moduleDirectory_).Load(textId), args);
}

std::uint16_t LanguageAskedFor(std::span<const std::string> arguments, std::uint16_t userLanguage)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // The first "de" or "en" wins and other values are passed over: "--lang fr --lang=de"
        // gives German.
        std::string value;
        if (arguments[i] == "--lang" && i + 1 < arguments.size()) value = arguments[i + 1];
        else if (arguments[i].starts_with("--lang=")) value = arguments[i].substr(7);
        if (value == "de") return kLanguageGermanGermany;
        if (value == "en") return kLanguageEnglishUs;
    }
    return userLanguage;
}

}  // namespace pendrel::cli
