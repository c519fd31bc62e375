#pragma once
// The main dialog's two menus: English menu 136 and German menu 158. Same shape, own command ids.

#include <span>
#include <string_view>

namespace pendrel {

namespace CommandId {
inline constexpr int SaveConfig = 32771;
inline constexpr int OpenConfig = 32772;
inline constexpr int Exit = 32773;
inline constexpr int SaveConfigGerman = 32774;
inline constexpr int OpenConfigGerman = 32775;
inline constexpr int ExitGerman = 32776;
inline constexpr int AboutGerman = 32779;
inline constexpr int About = 32780;
// The standard Help command (F1): opens the user guide.
inline constexpr int Help = 57670;
}  // namespace CommandId

inline constexpr int kEnglishMenuId = 136;
inline constexpr int kGermanMenuId = 158;

struct MenuItem {
    int commandId;          // 0 for a separator
    std::string_view text;  // "&" marks the mnemonic
};

struct MenuPopup {
    std::string_view title;
    std::span<const MenuItem> items;
};

// The popups of menu `menuId` (136 or 158), in order.
std::span<const MenuPopup> MenuPopups(int menuId);

}  // namespace pendrel
