// The state icons in words, in English and German, for every picture each icon can show.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/DialogTemplate.h"
#include "app/IconNames.h"
#include "panels/ControlIds.h"
#include "support/DialogFixture.h"

namespace pendrel::test {
namespace {

namespace C = ControlId;
namespace R = ResourceId;

// One row pairs a control with a picture and holds the words expected in each language. An empty
// string means that the pair has no words, not that the check is skipped.
struct Case {
    int control;
    int resource;
    const char* english;
    const char* german;
};

// The words depend on both the control and the picture: GreenCheckIcon reads "found" on
// DongleStatusIcon but gives nothing on Function2StateIcon. The icon of Function 1 is looked up by
// kNoControlId.
constexpr Case kCases[] = {
    {C::DongleStatusIcon, R::RedCrossIcon, "USB-Dongle: not found", "USB-Dongle: nicht gefunden"},
    {C::DongleStatusIcon, R::GreenCheckIcon, "USB-Dongle: found", "USB-Dongle: gefunden"},
    {C::DongleStatusIcon, R::YellowBanIcon, "USB-Dongle: more than one found", "USB-Dongle: mehr als einer gefunden"},
    {C::BridgeStatusIcon, R::RedCrossIcon, "Pendrel: not found", "Pendrel: nicht gefunden"},
    {C::BridgeStatusIcon, R::GreenCheckIcon, "Pendrel: found", "Pendrel: gefunden"},
    {C::Function2StateIcon, R::RedPowerIcon, "Function 2: off", "Funktion 2: aus"},
    {C::Function2StateIcon, R::GreenPowerIcon, "Function 2: available", "Funktion 2: verfügbar"},
    {kNoControlId, R::GreenPowerIcon, "Function 1: available", "Funktion 1: verfügbar"},
    {C::Function2StateIcon, R::GreenCheckIcon, "", ""},  // no picture a state icon shows
    {C::SerialLabel, R::GreenCheckIcon, "", ""},         // no state icon
};

TEST(IconNames, SayWhatEachIconShowsInTheDialogsLanguage)
{
    TempDir dir;
    // The library has to be in the folder before the German dialog is built on it below.
    std::filesystem::copy_file(PENDREL_GERMAN_DLL, dir.path() / "german.dll");
    DialogFixture english;
    DialogFixture german(nullptr, 1031, dir.path());
    for (const Case& c : kCases) {
        // Control and picture go in as arguments, so two dialogs serve all the rows and no icon in
        // them has to change first.
        EXPECT_EQ(IconName(english.dlg.iconWords(), c.control, c.resource), c.english)
            << "control " << c.control << ", picture " << c.resource;
        EXPECT_EQ(IconName(german.dlg.iconWords(), c.control, c.resource), c.german)
            << "control " << c.control << ", picture " << c.resource;
    }
}

}  // namespace
}  // namespace pendrel::test
