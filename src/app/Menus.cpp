/*
 * Holds both menus as constant tables and hands out one of them by menu id.
 */
#include "app/Menus.h"

namespace pendrel {

namespace {

constexpr MenuItem kEnglishFile[] = {
    {CommandId::SaveConfig, "&Save Config"},
    {CommandId::OpenConfig, "&Open Config"},
    {0, ""},
    {CommandId::Exit, "E&xit"},
};
constexpr MenuItem kEnglishHelp[] = {{CommandId::About, "&About"}};
// The popups hold spans over the item arrays, so those arrays must have static lifetime.
constexpr MenuPopup kEnglishMenu[] = {{"&File", kEnglishFile}, {"&?", kEnglishHelp}};

constexpr MenuItem kGermanFile[] = {
    {CommandId::SaveConfigGerman, "Konfiguration &Speichern"},
    {CommandId::OpenConfigGerman, "Konfiguration &Laden"},
    {0, ""},
    {CommandId::ExitGerman, "&Beenden"},
};
constexpr MenuItem kGermanHelp[] = {{CommandId::AboutGerman, "Ü&ber"}};
constexpr MenuPopup kGermanMenu[] = {{"&Datei", kGermanFile}, {"&?", kGermanHelp}};

}  // namespace

std::span<const MenuPopup> MenuPopups(int menuId)
{
    if (menuId == kGermanMenuId) return kGermanMenu;
    // Any id but the German one gets the English menu, so the result is never empty.
    return kEnglishMenu;
}

}  // namespace pendrel
