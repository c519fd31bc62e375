// Menu commands, the window's close button and the keys reach the right handlers, and the dialog
// ends with the right result.

#include <gtest/gtest.h>

#include "app/Menus.h"
#include "support/DialogFixture.h"

namespace pendrel::test {
namespace {

enum class Action { Command, Close, Enter, Escape };

// The command number is read for Action::Command only, and the other rows carry 0. An endResult of
// std::nullopt means that the dialog must still be open afterwards.
struct Case {
    const char* name;
    Action action;
    int command;
    std::optional<int> endResult;
    int about;
};

constexpr Case kCases[] = {
    {"File/Exit", Action::Command, CommandId::Exit, kDialogResultOk, 0},
    {"Datei/Beenden", Action::Command, CommandId::ExitGerman, kDialogResultOk, 0},
    {"?/About", Action::Command, CommandId::About, std::nullopt, 1},
    {"?/Über", Action::Command, CommandId::AboutGerman, std::nullopt, 1},
    {"close button", Action::Close, 0, kDialogResultCancel, 0},
    {"Enter ends nothing", Action::Enter, 0, std::nullopt, 0},
    {"Escape", Action::Escape, 0, kDialogResultCancel, 0},
    {"unknown command", Action::Command, 40000, std::nullopt, 0},
};

TEST(MessageMap, ActionsReachTheirHandlers)
{
    for (const Case& c : kCases) {
        // A fresh dialog for each row: a result or an about count left by one action would
        // otherwise be compared with the next row's expectation.
        DialogFixture f;
        switch (c.action) {
        case Action::Command: f.dlg.UserChoosesCommand(c.command); break;
        case Action::Close: f.dlg.OnClose(); break;
        case Action::Enter: f.dlg.UserPressesEnter(); break;
        case Action::Escape: f.dlg.UserPressesEscape(); break;
        }
        // Both sides are optionals, so a row with std::nullopt passes only if no result was set at
        // all; a dialog ended with any number fails it.
        EXPECT_EQ(f.host.endResult, c.endResult) << c.name;
        EXPECT_EQ(f.host.aboutShown, c.about) << c.name;
        // Holds for the unknown command 40000 too: it is ignored without a message.
        EXPECT_TRUE(f.host.messages.empty()) << c.name;
    }
}

// Compares the number of popups and of items in each, not their order or commands; two German
// texts are checked as samples.
TEST(MessageMap, BothMenusHaveTheSameShape)
{
    const auto english = MenuPopups(kEnglishMenuId);
    const auto german = MenuPopups(kGermanMenuId);
    // Must stop the test on a difference, because the loop uses one index for both menus.
    ASSERT_EQ(english.size(), german.size());
    for (std::size_t i = 0; i < english.size(); ++i)
        EXPECT_EQ(english[i].items.size(), german[i].items.size()) << "popup " << i;
    EXPECT_EQ(german[0].title, "&Datei");
    EXPECT_EQ(german[1].items[0].text, "Ü&ber");
}

}  // namespace
}  // namespace pendrel::test
