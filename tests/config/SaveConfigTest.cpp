// Save Config through the dialog: what the file holds afterwards, byte for byte.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <string>

#include "ConfigDialogSupport.h"
#include "ConfigTestSupport.h"
#include "TextIds.h"
#include "support/DialogFixture.h"
#include "support/FileLocks.h"

namespace pendrel::test {
namespace {

namespace fs = std::filesystem;

// Saves the dialog's panels into `path` by the File menu.
void Save(DialogFixture& f, const fs::path& path)
{
    f.host.fileAnswers.push_back(path);
    f.dlg.OnSaveConfig();
}

constexpr std::string_view kAllZero =
    "[switch_0]\r\naddress_type=0\r\naddress=0\r\ngroup=0\r\ndapc_cmd=0\r\nmode=0\r\nscene=0\r\n"
    "[switch_1]\r\naddress_type=0\r\naddress=0\r\ngroup=0\r\ndapc_cmd=0\r\nmode=0\r\nscene=0\r\n";

struct SaveCase {
    const char* actions;
    std::string_view file;
};

// clang-format off
const SaveCase kSaveCases[] = {
    {"", kAllZero},
    // Function 1 goes to scene 3 at short address 12; Function 2 switches group 5 on and off.
    {"m1=4 s1=3 r1=S a1=12 m2=1 r2=G g2=5", kExampleFile},
    // Step through scenes 0 to 8 is row 7; the address that is not in use is saved as well.
    {"m1=5 s1=7 r1=S a1=40 r1=G g1=2",
     "[switch_0]\r\naddress_type=2\r\naddress=40\r\ngroup=2\r\ndapc_cmd=0\r\nmode=5\r\nscene=7\r\n"
     "[switch_1]\r\naddress_type=0\r\naddress=0\r\ngroup=0\r\ndapc_cmd=0\r\nmode=0\r\nscene=0\r\n"},
    // Function 2 is saved in full while a two-switch mode has switched it off.
    {"m1=2 m2=3 s2=14 r2=S a2=63 m1=1",
     "[switch_0]\r\naddress_type=0\r\naddress=0\r\ngroup=0\r\ndapc_cmd=0\r\nmode=1\r\nscene=0\r\n"
     "[switch_1]\r\naddress_type=1\r\naddress=63\r\ngroup=0\r\ndapc_cmd=0\r\nmode=3\r\nscene=14\r\n"},
};
// clang-format on

TEST(SaveConfig, WritesBothPanelsAsTheyStand)
{
    for (const SaveCase& c : kSaveCases) {
        DialogFixture f;
        Perform(f.dlg, c.actions);
        const std::string before = DumpControls(f.c());
        const fs::path path = f.dir->path() / "new.cfg";
        Save(f, path);
        EXPECT_EQ(ReadBytes(path), c.file) << "saved after: " << c.actions;
        EXPECT_EQ(DumpControls(f.c()), before) << "a Save changes no control, after: " << c.actions;
        EXPECT_TRUE(f.host.messages.empty()) << "a Save that works shows nothing, after: " << c.actions;
    }
}

TEST(SaveConfig, ReplacesOnlyItsKeysInAFileWithOtherContent)
{
    // Comments, blank lines, another section, names in other case and spacing, keys in another
    // order, a key of ours missing, LF line ends: only the values of our keys change, a missing
    // key goes after the last key of its section.
    const std::string before =
        "; bridge in room 4\n"
        "[Installer]\n"
        "name=Jo\n"
        "mode=99\n"
        "\n"
        "[SWITCH_0]\n"
        "Mode = 6\n"
        "scene=\"2\"\n"
        "address_type=0\n"
        "address=1\n"
        "group=1\n"
        "dapc_cmd=77\n"
        "; end of switch 0\n"
        "[switch_1]\n"
        "extra=keep me\n";
    const std::string after =
        "; bridge in room 4\n"
        "[Installer]\n"
        "name=Jo\n"
        "mode=99\n"
        "\n"
        "[SWITCH_0]\n"
        "Mode = 4\n"
        "scene=3\n"
        "address_type=1\n"
        "address=12\n"
        "group=0\n"
        "dapc_cmd=0\n"
        "; end of switch 0\n"
        "[switch_1]\n"
        "extra=keep me\n"
        "address_type=2\n"
        "address=0\n"
        "group=5\n"
        "dapc_cmd=0\n"
        "mode=1\n"
        "scene=0\n";
    DialogFixture f;
    Perform(f.dlg, "m1=4 s1=3 r1=S a1=12 m2=1 r2=G g2=5");
    const fs::path path = f.dir->path() / "foreign.cfg";
    WriteBytes(path, before);
    Save(f, path);
    EXPECT_EQ(ReadBytes(path), after);

    // Saving the same panels again changes nothing more.
    Save(f, path);
    EXPECT_EQ(ReadBytes(path), after) << "a second Save of the same panels";
}

TEST(SaveConfig, BothCommandsAskWithTheSameFileDialog)
{
    DialogFixture f;
    f.dlg.OnSaveConfig();
    f.dlg.OnOpenConfig();
    ASSERT_EQ(f.host.fileDialogs.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const FileDialogOptions& o = f.host.fileDialogs[i];
        EXPECT_EQ(o.save, i == 0) << "Save asks with a save dialog, Open with an open dialog";
        EXPECT_EQ(o.defaultExtension, "cfg");
        EXPECT_EQ(o.initialName, "*.cfg");
        EXPECT_EQ(o.flags, 0x1004u) << "file must exist, hide read-only";
        ASSERT_EQ(o.filters.size(), 2u);
        EXPECT_EQ(o.filters[0].description, "Config Files (*.cfg)");
        EXPECT_EQ(o.filters[0].pattern, "*.cfg");
        EXPECT_EQ(o.filters[1].description, "All Files (*.*)");
        EXPECT_EQ(o.filters[1].pattern, "*.*");
    }
}

TEST(SaveConfig, CancelWritesNothingAndChangesNothing)
{
    DialogFixture f;
    Perform(f.dlg, "m1=4 s1=3 r1=S a1=12");
    const std::string before = DumpControls(f.c());
    f.host.fileAnswers.push_back(std::nullopt);
    f.dlg.OnSaveConfig();
    f.host.fileAnswers.push_back(std::nullopt);
    f.dlg.OnOpenConfig();
    EXPECT_EQ(DumpControls(f.c()), before) << "cancel in either dialog";
    EXPECT_TRUE(fs::is_empty(f.dir->path())) << "a cancelled Save wrote a file";
    EXPECT_TRUE(f.host.messages.empty());
}

// Where a Save cannot write: what stands at the path that the user picked.
enum class Standing { File, Folder, Nothing };
struct UnwritableCase {
    const char* what;
    const char* name;  // under the test's folder
    Standing standing;
    bool readOnly;      // the file: read-only, else without read permission
    bool needsNonRoot;  // the system lets root read any file
};

// clang-format off
const UnwritableCase kUnwritable[] = {
    {"a read-only file",           "ro.cfg",     Standing::File,    true,  false},
    {"a folder that is gone",      "gone/x.cfg", Standing::Nothing, false, false},
    {"a folder picked as the file", "folder.cfg", Standing::Folder,  false, false},
#ifndef _WIN32  // Windows has no write-only files
    // Writing our keys alone over it would lose whatever else it holds.
    {"a file that cannot be read", "secret.cfg", Standing::File,    false, true},
#endif
};
// clang-format on

constexpr std::string_view kOldContent = "; the installer's own\r\n[switch_0]\r\nmode=2\r\n";

TEST(SaveConfig, AFileThatCannotBeWrittenShowsTheErrorAndStaysWhole)
{
    for (const UnwritableCase& c : kUnwritable) {
#ifndef _WIN32
        if (c.needsNonRoot && ::geteuid() == 0) continue;
#endif
        DialogFixture f;
        Perform(f.dlg, "m1=4 s1=3 r1=S a1=12");
        const fs::path path = f.dir->path() / c.name;
        if (c.standing == Standing::File) {
            WriteBytes(path, kOldContent);
            if (c.readOnly) {
                SetReadOnly(path, true);
            } else {
                fs::permissions(path, fs::perms::owner_write, fs::perm_options::replace);
            }
        }
        if (c.standing == Standing::Folder) fs::create_directory(path);
        const std::string before = DumpControls(f.c());

        Save(f, path);

        ASSERT_EQ(f.host.messages.size(), 1u) << c.what;
        EXPECT_EQ(f.host.messages[0].text, "The configuration could not be saved.") << c.what;
        EXPECT_EQ(f.host.messages[0].type, 0x10u) << c.what << ": error icon";
        EXPECT_EQ(DumpControls(f.c()), before) << c.what;
        if (c.standing == Standing::File) {
            fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
            EXPECT_EQ(ReadBytes(path), kOldContent) << c.what << " was changed";
        }
        EXPECT_EQ(fs::exists(path), c.standing != Standing::Nothing) << c.what;
    }
}

}  // namespace
}  // namespace pendrel::test
