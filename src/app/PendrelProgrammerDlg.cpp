/*
 * Brings the main dialog to its starting state and supplies its localized texts and the serial
 * label's colour. OnInitDialog drives the start: it creates the controls, reads the user's
 * language, sets the captions, and from both language and library settles germanTexts_, on which
 * the mode names, scene prefixes and menu depend. The texts fetched afterwards each go through a
 * new LanguageFrame built from the stored uiLanguage_, so that value must be set before any of
 * them is asked for.
 */
#include "app/PendrelProgrammerDlg.h"

#include "app/DialogTemplate.h"
#include "app/Menus.h"
#include "TextIds.h"
#include "panels/ControlIds.h"

namespace pendrel {

namespace {

// Serial label colours as Windows colour references (0x00BBGGRR).
constexpr std::uint32_t kConnectedGreen = 0x00C800;  // RGB(0, 200, 0)
// Red sits in the lowest byte: 0xC8 is 200, so 0x0000C8 is pure red, not blue.
constexpr std::uint32_t kDisconnectedRed = 0x0000C8;  // RGB(200, 0, 0)

}  // namespace

// The wrapper given to kit_ keeps a reference to the host, so the host must outlive the dialog.
CPendrelProgrammerDlg::CPendrelProgrammerDlg(DialogHost& host, DongleKit& kit, SystemServices system)
    : host_(host),
      kit_(kit, [&host](const std::function<void()>& work) { return host.RunTransfer(work); }),
      system_(std::move(system)), menuId_(kEnglishMenuId)
{
}

void CPendrelProgrammerDlg::CreateControls()
{
    for (const ControlTemplate& t : MainDialogTemplate().controls) {
        // Static controls share the id -1, so they cannot be told apart by id and get no state.
        if (t.id == kNoControlId) continue;
        ControlState state;
        state.text = std::string(t.text);
        state.enabled = !t.disabled;
        state.icon = t.resource;
        controls_.Create(t.id, std::move(state));
    }
}

bool CPendrelProgrammerDlg::OnInitDialog()
{
    // The captions, lists and radios below all address controls by id, so the controls must exist
    // first.
    CreateControls();

    uiLanguage_ = system_.userDefaultUiLanguage ? system_.userDefaultUiLanguage() : 0;
    const bool germanLibrary = ApplyLocalizedTexts();
    // German needs both the user's language and the German library; German Windows without that
    // library gets the English menu and built-in names.
    germanTexts_ = (uiLanguage_ == kLanguageGermanGermany && germanLibrary) ? 1 : 0;
    LanguageFrame(uiLanguage_, system_.moduleDirectory).Use([&](const TextLoader& load) {
        iconWords_ = LoadIconWords(load);
    });

    // germanTexts picks the built-in mode names, the scene prefixes and the menu, once.
    panels_.UseTexts(BuiltInTextsFor(germanTexts_ != 0));
    // The lists take their names from the texts set by UseTexts, so filling them earlier would
    // miss the chosen language.
    panels_.FillModeLists();
    for (Panel panel : kPanels) panels_.FillGoToSceneList(panel);
    menuId_ = germanTexts_ ? kGermanMenuId : kEnglishMenuId;

    panels_.FillAddressLists();
    for (Panel panel : kPanels) {
        const PanelBinding& b = BindingOf(panel);
        // Row 0 can be selected here because the lists were filled above.
        controls_.SelectRow(b.groupList, 0);
        controls_.SelectRow(b.shortAddressList, 0);
        controls_.SelectRow(b.modeList, 0);
        controls_.SelectRow(b.sceneList, 0);
        controls_.Enable(b.groupList, false);
        controls_.Enable(b.sceneList, false);
    }
    connection_.dongleConnected = false;
    // No handler is called here, unlike in UserClicks, so the group and scene lists are disabled
    // by hand above to go with the address type All.
    for (Panel panel : kPanels) controls_.CheckRadio(BindingOf(panel).radios, static_cast<int>(AddressType::All));
    return true;  // focus goes to the first tab stop, Connect
}

bool CPendrelProgrammerDlg::ApplyLocalizedTexts()
{
    // The start-up captions, in this order; the labels 1020 and 1021 keep their template texts.
    static constexpr std::pair<int, int> kCaptions[] = {
        {ControlId::Connect, IDS_CONNECT},
        {ControlId::Read, IDS_READ},
        {ControlId::Write, IDS_WRITE},
        {ControlId::Function1Box, IDS_FUNCTION_1},
        {ControlId::Function2Box, IDS_FUNCTION_2},
        {ControlId::Function1All, IDS_ALL},
        {ControlId::Function1Single, IDS_SINGLE},
        {ControlId::Function1Group, IDS_GROUP},
        {ControlId::Function1AddressLabel, IDS_GROUP_COLON},
        {ControlId::Function1ModeLabel, IDS_MODE_COLON},
        {ControlId::Function1SceneLabel, IDS_SCENE_COLON},
        {ControlId::Function2All, IDS_ALL},
        {ControlId::Function2Single, IDS_SINGLE},
        {ControlId::Function2Group, IDS_GROUP},
        {ControlId::Function2AddressLabel, IDS_GROUP_COLON},
        {ControlId::Function2ModeLabel, IDS_MODE_COLON},
        {ControlId::Function2SceneLabel, IDS_SCENE_COLON},
        {ControlId::DevicesBox, IDS_DEVICES},
        {ControlId::SerialLabel, IDS_NO_SERIAL},
    };
    const LanguageFrame frame(uiLanguage_, system_.moduleDirectory);
    // All captions come from a single use, so they cannot mix two libraries if the files change
    // meanwhile.
    const LibraryChoice choice = frame.Use([&](const TextLoader& load) {
        for (auto [control, text] : kCaptions) SetLocalizedText(control, text, load);
    });
    return uiLanguage_ == kLanguageGermanGermany && choice == LibraryChoice::German;
}

void CPendrelProgrammerDlg::SetLocalizedText(int controlId, int textId, const TextLoader& load)
{
    // A text the library lacks loads as empty, which replaces the template text with nothing.
    controls_.SetText(controlId, load(textId));
}

void CPendrelProgrammerDlg::ShowLocalizedMessage(int textId, unsigned type)
{
    const LanguageFrame frame(uiLanguage_, system_.moduleDirectory);
    frame.Use([&](const TextLoader& load) {
        host_.MessageBox(load(textId), std::string(kMessageBoxCaption), type);
    });
}

std::string CPendrelProgrammerDlg::LoadNoSerialText(bool setLabel)
{
    // With setLabel true the text goes straight to the serial label and the returned string is
    // empty; otherwise the label is left alone and the caller gets the text.
    const LanguageFrame frame(uiLanguage_, system_.moduleDirectory);
    std::string text;
    frame.Use([&](const TextLoader& load) {
        if (setLabel)
            SetLocalizedText(ControlId::SerialLabel, IDS_NO_SERIAL, load);
        else
            text = load(IDS_NO_SERIAL);
    });
    return text;
}

std::optional<std::uint32_t> CPendrelProgrammerDlg::OnCtlColor(int controlId) const
{
    if (controlId != ControlId::SerialLabel) return std::nullopt;
    // The colour is worked out from the connection at each call, so there is no stored colour to
    // keep in step.
    return connection_.dongleConnected ? kConnectedGreen : kDisconnectedRed;
}

}  // namespace pendrel
