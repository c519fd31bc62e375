// Save Config and Open Config: the dialog's commands that move both panels to and from a file.

#include "app/PendrelProgrammerDlg.h"
#include "TextIds.h"
#include "app/SaveFailureText.h"
#include "config/ConfigCommands.h"

namespace pendrel {

namespace {

FileDialogOptions ConfigFileDialog(bool save)
{
    FileDialogOptions options;
    options.save = save;
    options.defaultExtension = std::string(kConfigFileExtension);
    options.initialName = std::string(kConfigFileInitialName);
    options.flags = kConfigFileDialogFlags;
    for (const ConfigFileFilter& filter : kConfigFileFilters)
        options.filters.push_back({std::string(filter.description), std::string(filter.pattern)});
    return options;
}

}  // namespace

void CPendrelProgrammerDlg::OnSaveConfig()
{
    const auto path = host_.AskForFile(ConfigFileDialog(true));
    if (!path) return;
    // A Save that did not reach the file must not pass for one that did, and the user learns
    // where the settings are when Windows left them beside the file.
    const SaveResult saved = SaveConfig(panels_, *path);
    if (saved.ok()) return;
    LanguageFrame(uiLanguage_, system_.moduleDirectory).Use([&](const TextLoader& load) {
        host_.MessageBox(SaveFailureText(saved.error(), load), std::string(kMessageBoxCaption), kMessageBoxIconError);
    });
}

void CPendrelProgrammerDlg::OnOpenConfig()
{
    const auto path = host_.AskForFile(ConfigFileDialog(false));
    if (!path) return;
    // A file that cannot be read leaves the panels as they were, and the user learns why.
    if (!OpenConfig(panels_, *path).ok()) ShowLocalizedMessage(IDS_OPEN_FAILED, kMessageBoxIconError);
}

}  // namespace pendrel
