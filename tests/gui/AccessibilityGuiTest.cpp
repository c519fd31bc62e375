// What assistive technology reads, through Qt's accessibility interface, in English and German:
// each control's name as shown and its role, the lists' labels, the radios' checks, the icons'
// states, the About box and the progress window.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "device/kits/sim/SimKit.h"
#include "gui/GuiFixture.h"
#include "panels/ControlIds.h"
#include "qt/CAbout.h"
#include "support/TempDir.h"

namespace pendrel::test {
namespace {

namespace C = ControlId;
using Role = QAccessible::Role;

QAccessibleInterface* Accessible(QObject* object)
{
    // Passes null on, so a control that was not found shows up as a failed check in the test. Qt
    // owns the interface, and callers must not delete it.
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

std::string NameOf(QAccessibleInterface* iface)
{
    // The text for null is no real name, so a comparison fails with a readable message.
    return iface ? iface->text(QAccessible::Name).toStdString() : "(no interface)";
}

// The names of the controls that label `list`, by the list's labelled-by relations.
std::vector<std::string> LabelsOf(QWidget* list)
{
    std::vector<std::string> names;
    // relations() gives pairs of an interface and its relation, here limited to the labels of
    // `list`. The list must have an interface, since the result is used without a check.
    for (const auto& [iface, relation] : Accessible(list)->relations(QAccessible::Label)) names.push_back(NameOf(iface));
    return names;
}

// The dialog as a user in Germany with german.dll beside the program, or in English without.
struct Language {
    bool german;
    TempDir dir;
    Language(bool isGerman) : german(isGerman)
    {
        // In English the folder stays empty, so the program finds no translation there.
        if (german) std::filesystem::copy_file(PENDREL_GERMAN_DLL, dir.path() / "german.dll");
    }
    // The Windows language ids for German (Germany) and English (United States).
    std::uint16_t id() const { return german ? 1031 : 1033; }
};

struct NameCase {
    int id;
    Role role;
    const char* english;
    const char* german;
};

// These are the names right after start, with no kit and nothing connected: the status icons say
// "not found" and Function 2 is off. The lists show their first rows.
constexpr NameCase kNames[] = {
    {C::Connect, Role::Button, "Connect", "Verbinden"},
    {C::Write, Role::Button, "Write", "Schreiben"},
    {C::Read, Role::Button, "Read", "Lesen"},
    {C::SerialLabel, Role::StaticText, "No Serialnumber", "Keine Seriennummer"},
    {C::DongleLabel, Role::StaticText, "USB-Dongle:", "USB-Dongle:"},
    {C::BridgeLabel, Role::StaticText, "Pendrel:", "Pendrel:"},
    {C::DevicesBox, Role::Grouping, "Device", "Gerät"},
    {C::Function1Box, Role::Grouping, "Function 1", "Funktion 1"},
    {C::Function2Box, Role::Grouping, "Function 2", "Funktion 2"},
    {C::Function1ModeLabel, Role::StaticText, "Mode:", "Modus:"},
    {C::Function2SceneLabel, Role::StaticText, "Scene:", "Szene:"},
    {C::Function1AddressLabel, Role::StaticText, "Group:", "Gruppe:"},
    {C::Function1All, Role::RadioButton, "All", "Alle"},
    {C::Function1Single, Role::RadioButton, "Single", "Einzeln"},
    {C::Function2Group, Role::RadioButton, "Group", "Gruppe"},
    {C::DongleStatusIcon, Role::Graphic, "USB-Dongle: not found", "USB-Dongle: nicht gefunden"},
    {C::BridgeStatusIcon, Role::Graphic, "Pendrel: not found", "Pendrel: nicht gefunden"},
    {C::Function2StateIcon, Role::Graphic, "Function 2: off", "Funktion 2: aus"},
    // A list is named by the row it shows; its label comes by relation (below).
    {C::Function1ModeList, Role::ComboBox, "Two switch up/down dimming", "Zwei Taster hoch/runter Dimmen"},
    {C::Function1SceneList, Role::ComboBox, "Go to 0", "Gehe zu 0"},
    {C::Function1ShortAddressList, Role::ComboBox, "0", "0"},
    {C::Function2GroupList, Role::ComboBox, "0", "0"},
};

TEST(AccessibilityGui, EveryControlIsNamedByWhatItShowsInTheUsersLanguage)
{
    for (bool german : {false, true}) {
        Language language(german);
        // The language is declared first, so its folder outlasts the window that is pointed to it.
        GuiFixture f(nullptr, language.id(), language.dir.path());
        const char* in = german ? "German: " : "English: ";
        for (const NameCase& c : kNames) {
            QAccessibleInterface* iface = Accessible(f.view().Control(c.id));
            // Stops the test here, because role() below goes through the pointer.
            ASSERT_NE(iface, nullptr) << in << "control " << c.id;
            EXPECT_EQ(NameOf(iface), german ? c.german : c.english) << in << "name of control " << c.id;
            EXPECT_EQ(iface->role(), c.role) << in << "role of control " << c.id;
        }
        // This icon is looked up by its object name and not by an id from the table.
        QAccessibleInterface* fixedIcon = Accessible(f.view().findChild<QWidget*>("static-1"));
        EXPECT_EQ(NameOf(fixedIcon), german ? "Funktion 1: verfügbar" : "Function 1: available") << in << "Function 1 icon";
        EXPECT_EQ(NameOf(Accessible(&f.view())), "Pendrel Programmer") << in << "window";

        QAccessibleInterface* menuBar = Accessible(f.view().MenuBar());
        ASSERT_EQ(menuBar->role(), Role::MenuBar);
        // Must hold before child(0) and child(1) are read.
        ASSERT_EQ(menuBar->childCount(), 2) << in << "menu bar";
        EXPECT_EQ(NameOf(menuBar->child(0)), german ? "Datei" : "File") << in << "first menu";
        EXPECT_EQ(NameOf(menuBar->child(1)), "?") << in << "second menu";
    }
}

struct LabelCase {
    int list;
    const char* english;
    const char* german;
};

// Both functions use the same words, so the text alone cannot tell whose label a list has.
constexpr LabelCase kLabels[] = {
    {C::Function1ModeList, "Mode:", "Modus:"},      {C::Function2ModeList, "Mode:", "Modus:"},
    {C::Function1SceneList, "Scene:", "Szene:"},    {C::Function2SceneList, "Scene:", "Szene:"},
    {C::Function1ShortAddressList, "Single", "Einzeln"}, {C::Function2ShortAddressList, "Single", "Einzeln"},
    {C::Function1GroupList, "Group", "Gruppe"},     {C::Function2GroupList, "Group", "Gruppe"},
};

TEST(AccessibilityGui, EachListIsLabelledByTheTextBeforeIt)
{
    for (bool german : {false, true}) {
        Language language(german);
        GuiFixture f(nullptr, language.id(), language.dir.path());
        for (const LabelCase& c : kLabels) {
            // Compares the whole vector, so a second label fails as surely as a missing one.
            EXPECT_EQ(LabelsOf(f.view().Control(c.list)), std::vector<std::string>{german ? c.german : c.english})
                << (german ? "German" : "English") << ": labels of list " << c.list;
        }
        // The relation points at the radio itself, which says its own state.
        const auto relations = Accessible(f.view().Control(C::Function1ShortAddressList))->relations(QAccessible::Label);
        // front() below needs at least one entry.
        ASSERT_EQ(relations.size(), 1);
        // "Single" exists in both functions. Comparing the object shows that the list is tied to
        // the radio of its own panel.
        EXPECT_EQ(relations.front().first->object(), f.view().Control(C::Function1Single));
    }
}

TEST(AccessibilityGui, RadiosAreRadiosThatKeepTheirCheck)
{
    GuiFixture f;
    // Asks for the state anew at each call, so it sees what the last click changed.
    auto checked = [&](int id) { return Accessible(f.view().Control(id))->state().checked != 0; };
    auto* single = f.view().Control(C::Function1Single);
    EXPECT_TRUE(Accessible(single)->state().checkable);
    EXPECT_TRUE(checked(C::Function1All));
    EXPECT_FALSE(checked(C::Function1Single));
    QTest::mouseClick(single, Qt::LeftButton);
    EXPECT_TRUE(checked(C::Function1Single));
    EXPECT_FALSE(checked(C::Function1All));
    EXPECT_TRUE(checked(C::Function2All)) << "the other panel's radios are a group of their own";
    // A check box would turn itself off at the second click; a radio in a group has to stay on.
    QTest::mouseClick(single, Qt::LeftButton);
    EXPECT_TRUE(checked(C::Function1Single)) << "clicking the checked radio keeps it checked";
}

TEST(AccessibilityGui, ConnectChangesWhatTheSerialLabelAndIconsSay)
{
    // The default world has a dongle, numbered PD0000042, and a bridge that answers. The kit is
    // declared before the window that uses it and so outlives it.
    SimKit kit(SimConfig{}, std::make_unique<ManualSimClock>());
    GuiFixture f(&kit);
    QTest::mouseClick(f.Control<QPushButton>(C::Connect), Qt::LeftButton);
    // Read straight after the click with no wait, so Connect has to finish, and update label and
    // icons, while the click is being handled.
    EXPECT_EQ(NameOf(Accessible(f.view().Control(C::SerialLabel))), "Serialnumber: PD0000042");
    EXPECT_EQ(NameOf(Accessible(f.view().Control(C::DongleStatusIcon))), "USB-Dongle: found");
    EXPECT_EQ(NameOf(Accessible(f.view().Control(C::BridgeStatusIcon))), "Pendrel: found");
}

TEST(AccessibilityGui, AboutBoxReadsItsTextsAndItsLinkIsALink)
{
    qt::CAbout about;
    about.show();
    // The object names are the dialog's: "static-" with a number for plain texts, and the bare
    // control id for the button and the link.
    struct {
        const char* object;
        Role role;
        const char* name;
    } cases[] = {
        {"static-1", Role::StaticText, "Made by the Pendrel team"},
        {"static-2", Role::StaticText, "Version 1.2.0.0"},
        {"1043", Role::Button, "OK"},
        {"1045", Role::Link, "pendrel.example.org"},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* iface = Accessible(about.findChild<QWidget*>(c.object));
        // A renamed object gives null here and is reported by its name, before role() would use
        // the pointer.
        ASSERT_NE(iface, nullptr) << c.object;
        EXPECT_EQ(NameOf(iface), c.name) << c.object;
        EXPECT_EQ(iface->role(), c.role) << c.object;
    }
    EXPECT_EQ(NameOf(Accessible(&about)), "About");
    QAccessibleInterface* link = Accessible(about.findChild<QWidget*>("1045"));
    // Looking like a link is not enough: it has to be reachable by keyboard and offer the press
    // action, so that assistive technology can follow it.
    EXPECT_TRUE(link->state().focusable) << "the link takes focus";
    ASSERT_NE(link->actionInterface(), nullptr);
    EXPECT_TRUE(link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

TEST(AccessibilityGui, TheProgressWindowHasItsOwnTitleAndANamedBar)
{
    GuiFixture f;
    // The title is set before the first report, and the two texts differ: the message goes on to
    // "address 1 of 127". The checks below can thus tell that window and bar are named by the
    // title and not by the changing message.
    f.view().SetProgressTitle("Searching for the ZAZA-Zorovo");
    f.view().ReportProgress(1, 127, "Searching for the ZAZA-Zorovo: address 1 of 127");
    auto* progress = f.view().findChild<QProgressDialog*>("progress");
    // The window is looked up only after the first ReportProgress, and the lines below go through
    // the pointer.
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->windowTitle(), "Searching for the ZAZA-Zorovo");
    EXPECT_EQ(NameOf(Accessible(progress->findChild<QProgressBar*>())), "Searching for the ZAZA-Zorovo");
    // Comes last, because `progress` belongs to the view and is not used once the search has
    // ended.
    f.view().EndProgress();
}

}  // namespace
}  // namespace pendrel::test
