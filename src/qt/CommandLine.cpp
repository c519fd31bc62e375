/*
 * Sorts the arguments in one pass into two lists, each in its original order. Qt's options follow
 * the program name as the caller's own pointers, so argv must outlive this object; everything else
 * is copied into strings.
 */
#include "qt/CommandLine.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace pendrel::qt {

namespace {

// Qt's documented options (QGuiApplication, QApplication, the xcb platform), with one dash or two.
constexpr std::array<std::string_view, 12> kWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "style", "stylesheet", "display", "geometry"};
constexpr std::array<std::string_view, 5> kWithoutValue = {"reverse", "widgetcount", "nograb", "dograb",
                                                           "qmljsdebugger"};

// The option's name without its dashes and any "=value".
std::string_view NameOf(std::string_view argument)
{
    // An empty name matches neither table, so a plain argument stays with the program.
    if (!argument.starts_with("-")) return {};
    // "--style=fusion" and "-style=fusion" both give "style".
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    return argument.substr(0, argument.find('='));
}

bool Among(auto& names, std::string_view name) { return std::ranges::find(names, name) != names.end(); }

}  // namespace

CommandLine::CommandLine(int argc, char** argv)
{
    if (argc > 0) toolkit_.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const std::string_view name = NameOf(argument);
        if (Among(kWithValue, name)) {
            toolkit_.push_back(argv[i]);
            // "-platform xcb" moves two arguments, "-platform=xcb" one. The next argument is taken
            // as the value even if it starts with a dash; at the end of the line the option goes
            // alone.
            if (argument.find('=') == std::string_view::npos && i + 1 < argc) toolkit_.push_back(argv[++i]);
        } else if (Among(kWithoutValue, name)) {
            toolkit_.push_back(argv[i]);
        } else {
            program_.emplace_back(argument);
        }
    }
    // Counted before the null is added, so argc leaves it out.
    toolkitArgc_ = static_cast<int>(toolkit_.size());
    toolkit_.push_back(nullptr);  // argv[argc] is null, as QApplication may expect
}

std::string OptionErrorLine(const std::string& program, const std::string& message)
{
    return program + ": " + message + " (try '" + program + " --help')\n";
}

}  // namespace pendrel::qt
