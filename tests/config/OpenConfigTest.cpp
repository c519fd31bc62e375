// Open Config through the dialog: both panels set from a file by the Open's own steps, every
// panel control checked (see support/PanelSnapshot.h for the notation).

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>

#include "ConfigDialogSupport.h"
#include "support/DialogFixture.h"
#include "support/FileLocks.h"
#include "support/PanelSnapshot.h"

namespace pendrel::test {
namespace {

namespace fs = std::filesystem;

// Both panels away from their start-up state, so that what an Open sets and what it keeps
// both show: step lists in both panels, "Group" checked, an address and a group chosen.
constexpr const char* kStart =
    "m1=2 r2=S a2=33 r2=G g2=7 m2=3 s2=6 r1=S a1=20 r1=G g1=9 m1=5 s1=9";
constexpr const char* kStartFunction1 = "M5e Sst9e RGe A20d G9e";
constexpr const char* kStartFunction2 = "M3e Sst6e RGe A33d G7e green";

void Open(DialogFixture& f, const fs::path& path)
{
    f.host.fileAnswers.push_back(path);
    f.dlg.OnOpenConfig();
}

struct OpenCase {
    const char* what;
    const char* file;  // nullptr: no file at the path
    const char* function1;
    const char* function2;
};

// clang-format off
const OpenCase kOpenCases[] = {
    // Every key reads as 0: the start-up state, but both scene lists keep rows and selection.
    {"an empty file", "", "M0e Sst9d RAe A0d G0d", "M0d Sst6d RAd A0d G0d red"},
    {"no file", nullptr, "M0e Sst9d RAe A0d G0d", "M0d Sst6d RAd A0d G0d red"},
    {"a file of another kind", "\x7f" "ELF\x01\x02\xff[\x01=\n==\r\r\n[switch_0\nmode=4\n",
     "M0e Sst9d RAe A0d G0d", "M0d Sst6d RAd A0d G0d red"},
    {"the worked example",
     "[switch_0]\r\naddress_type=1\r\naddress=12\r\ngroup=0\r\ndapc_cmd=0\r\nmode=4\r\nscene=3\r\n"
     "[switch_1]\r\naddress_type=2\r\naddress=0\r\ngroup=5\r\ndapc_cmd=0\r\nmode=1\r\nscene=0\r\n",
     "M4e Sgo3e RSe A12e G0d", "M1e Sst6d RGe A0d G5e green"},
    // Function 1 mode 7 is no row: treated as a single-switch mode without a scene.
    {"mode 7 in switch_0", "[switch_0]\nmode=7\n", "M-e Sst9d RAe A0d G0d", "M0e Sst6d RAe A0d G0d green"},
    // An address type outside the radios changes no enabled flag and checks no radio.
    {"address_type 3", "[switch_0]\naddress_type=3\nmode=2\n", "M2e Sst9d R-e A0d G0e",
     "M0e Sst6d RAe A0d G0d green"},
    // The scene row comes from the file, also one that the refilled list lacks.
    {"go-to scene 20 in switch_1", "[switch_0]\nmode=3\n[switch_1]\nmode=2\nscene=20\n",
     "M3e Sst9d RAe A0d G0d", "M2e Sgo-e RAe A0d G0d green"},
    {"step list row 0", "[switch_0]\nmode=5\nscene=0\n", "M5e Sst0e RAe A0d G0d",
     "M0e Sst6d RAe A0d G0d green"},
    // Function 1 reads as two-switch mode 0: Function 2's values still come from the file.
    {"only switch_1", "[switch_1]\naddress_type=1\naddress=9\ngroup=3\nmode=2\nscene=4\n",
     "M0e Sst9d RAe A0d G0d", "M2d Sgo4d RSd A9d G3d red"},
    {"two-switch mode with Function 2 set", "[switch_0]\nmode=1\n[switch_1]\naddress_type=1\naddress=9\nmode=2\n",
     "M1e Sst9d RAe A0d G0d", "M2d Sgo0d RSd A9d G0d red"},
    // Function 2's lists take their flags from its own section, not from the user-event rules.
    {"Function 2 from its section", "[switch_0]\nmode=6\n[switch_1]\naddress_type=2\ngroup=15\nmode=4\n",
     "M6e Sst9d RAe A0d G0d", "M4e Sst6d RGe A0d G15e green"},
    {"values outside the lists",
     "[switch_0]\naddress_type=2\naddress=64\ngroup=-1\nmode=99999999999\n"
     "[switch_1]\naddress_type=-1\naddress=-5\ngroup=16\nmode=5\n",
     "M-e Sst9d RGe A-d G-e", "M-e Sst6d R-e A-d G-e green"},
    {"a file written on Windows by hand",
     "; saved by the bridge tool\r\n[Other]\r\nmode=2\r\n\r\n[SWITCH_0]\r\n  Mode = 5 \r\nscene=\"7\"\r\n"
     "ADDRESS_TYPE=2\r\ngroup=15\r\ndapc_cmd=99\r\n[switch_1]\r\nmode=3\r\nscene=14\r\naddress_type=1\r\n"
     "address=63\r\n",
     "M5e Sst7e RGe A0d G15e", "M3e Sst14e RSe A63e G0d green"},
};
// clang-format on

TEST(OpenConfig, SetsBothPanelsFromTheFile)
{
    for (const OpenCase& c : kOpenCases) {
        DialogFixture f;
        Perform(f.dlg, kStart);
        ASSERT_EQ(Snapshot(f.c(), Panel::Function1), kStartFunction1);
        ASSERT_EQ(Snapshot(f.c(), Panel::Function2), kStartFunction2);
        const fs::path path = f.dir->path() / "open.cfg";
        if (c.file) WriteBytes(path, c.file);

        Open(f, path);

        EXPECT_EQ(Snapshot(f.c(), Panel::Function1), c.function1) << c.what;
        EXPECT_EQ(Snapshot(f.c(), Panel::Function2), c.function2) << c.what;
        EXPECT_TRUE(f.host.messages.empty()) << c.what << ": an Open shows no message";
    }
}

TEST(OpenConfig, AnAddressTypeOutsideTheRadiosKeepsFlagsThatTheRulesWouldChange)
{
    // Back from a two-switch mode Function 2 has "Single" checked but its list still disabled;
    // the address rules would enable it, the Open leaves it as it is.
    DialogFixture f;
    Perform(f.dlg, "m1=2 r2=S m1=1 m1=2");
    ASSERT_EQ(Snapshot(f.c(), Panel::Function2), "M0e Sgo0d RSe A0d G0d green");
    const fs::path path = f.dir->path() / "odd.cfg";
    WriteBytes(path, "[switch_0]\nmode=2\n[switch_1]\naddress_type=5\naddress=8\n");
    Open(f, path);
    EXPECT_EQ(Snapshot(f.c(), Panel::Function2), "M0e Sgo0d R-e A8d G0d green");
}

TEST(OpenConfig, RefilledSceneListsReadAsTheirMode)
{
    DialogFixture f;
    const fs::path path = f.dir->path() / "scenes.cfg";
    WriteBytes(path, "[switch_0]\nmode=5\nscene=14\n[switch_1]\nmode=2\nscene=15\n");
    Open(f, path);
    const auto& step = f.c()[BindingOf(Panel::Function1).sceneList];
    ASSERT_EQ(step.rows.size(), 15u);
    EXPECT_EQ(step.rows[static_cast<std::size_t>(step.selected)], "From 0 to 15") << "row 14 is the range to 15";
    const auto& goTo = f.c()[BindingOf(Panel::Function2).sceneList];
    ASSERT_EQ(goTo.rows.size(), 16u);
    EXPECT_EQ(goTo.rows[static_cast<std::size_t>(goTo.selected)], "Go to 15");
}

TEST(OpenConfig, WhatAFileLeftWithoutSelectionSavesAsMinusOne)
{
    DialogFixture f;
    Perform(f.dlg, kStart);
    const fs::path in = f.dir->path() / "in.cfg";
    WriteBytes(in,
               "[switch_0]\naddress_type=2\naddress=64\ngroup=-1\nmode=99999999999\n"
               "[switch_1]\naddress_type=3\naddress=-5\ngroup=16\nmode=5\n");
    Open(f, in);
    const fs::path out = f.dir->path() / "out.cfg";
    f.host.fileAnswers.push_back(out);
    f.dlg.OnSaveConfig();
    EXPECT_EQ(ReadBytes(out),
              "[switch_0]\r\naddress_type=2\r\naddress=-1\r\ngroup=-1\r\ndapc_cmd=0\r\nmode=-1\r\nscene=9\r\n"
              "[switch_1]\r\naddress_type=-1\r\naddress=-1\r\ngroup=-1\r\ndapc_cmd=0\r\nmode=-1\r\nscene=6\r\n");
}

// Paths that exist but cannot be read, or cannot be reached: the Open says so and changes
// nothing at all.
enum class Unreadable { Folder, FolderGone, Fifo, TooLarge, NoPermission, Locked };
struct UnreadableCase {
    const char* what;
    Unreadable kind;
};
const UnreadableCase kUnreadable[] = {
    {"a folder", Unreadable::Folder},
    {"a file in a folder that is gone", Unreadable::FolderGone},
    {"a file too large to be a configuration", Unreadable::TooLarge},
#ifdef _WIN32
    {"a file another program holds without sharing", Unreadable::Locked},
#else
    {"a FIFO", Unreadable::Fifo},
    {"a file without read permission", Unreadable::NoPermission},
#endif
};

TEST(OpenConfig, AFileThatCannotBeReadShowsTheErrorAndChangesNothing)
{
    for (const UnreadableCase& c : kUnreadable) {
#ifndef _WIN32
        if (c.kind == Unreadable::NoPermission && ::geteuid() == 0) continue;  // root reads it all
#endif
        DialogFixture f;
        Perform(f.dlg, kStart);
        const fs::path path = f.dir->path() / (c.kind == Unreadable::FolderGone ? "gone/bad.cfg" : "bad.cfg");
        switch (c.kind) {
        case Unreadable::Folder: fs::create_directory(path); break;
        case Unreadable::FolderGone: break;
#ifndef _WIN32
        case Unreadable::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << c.what; break;
#endif
        case Unreadable::TooLarge:
            WriteBytes(path, "[switch_0]\nmode=4\n");
            fs::resize_file(path, std::uintmax_t{65} << 20);  // sparse: costs no disk
            break;
        case Unreadable::NoPermission:
            WriteBytes(path, "[switch_0]\nmode=4\n");
            fs::permissions(path, fs::perms::owner_write, fs::perm_options::replace);
            break;
        default: WriteBytes(path, "[switch_0]\nmode=4\n"); break;
        }
#ifdef _WIN32
        LockedFile lock(path);
        if (c.kind == Unreadable::Locked) ASSERT_TRUE(lock.held()) << c.what;
        else lock.Release();
#endif
        const std::string before = DumpControls(f.c());

        Open(f, path);

        ASSERT_EQ(f.host.messages.size(), 1u) << c.what;
        EXPECT_EQ(f.host.messages[0].text, "The configuration could not be read.") << c.what;
        EXPECT_EQ(f.host.messages[0].type, 0x10u) << c.what << ": error icon";
        EXPECT_EQ(DumpControls(f.c()), before) << c.what << " changed the panels";
    }
}

}  // namespace
}  // namespace pendrel::test
