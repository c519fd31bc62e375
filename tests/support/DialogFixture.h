#pragma once
// The main dialog on a fake host, initialized as at start-up, in English, with no language
// libraries (the module directory is an empty temporary folder unless a test gives one).

#include <cstdint>
#include <filesystem>

#include "app/PendrelProgrammerDlg.h"
#include "device/DongleKit.h"
#include "support/FakeHost.h"
#include "support/NullKit.h"
#include "support/TempDir.h"

namespace pendrel::test {

struct DialogFixture {
    explicit DialogFixture(DongleKit* kit = nullptr, std::uint16_t language = 1033,
                           std::filesystem::path moduleDir = {})
        : dir(moduleDir.empty() ? std::optional<TempDir>(std::in_place) : std::nullopt),
          dlg(host, kit ? *kit : nullKit,
              {[language] { return language; }, moduleDir.empty() ? dir->path() : moduleDir})
    {
        dlg.OnInitDialog();
    }
    const Controls& c() const { return dlg.controls(); }

    FakeHost host;
    NullKit nullKit;
    std::optional<TempDir> dir;
    CPendrelProgrammerDlg dlg;
};

}  // namespace pendrel::test
