#pragma once
// Control ids of the main dialog (template 102) and the About box (template 103), and the
// resource ids of the pictures that controls show. Each id is defined here once.

namespace pendrel {

namespace ControlId {
inline constexpr int Connect = 1000;
inline constexpr int Function1ModeList = 1003;
inline constexpr int Function2ModeList = 1004;
inline constexpr int Function1SceneList = 1005;
inline constexpr int Function2SceneList = 1006;
inline constexpr int Function1ShortAddressList = 1009;
inline constexpr int Function2ShortAddressList = 1010;
inline constexpr int Function1GroupList = 1011;
inline constexpr int Function2GroupList = 1012;
inline constexpr int Write = 1014;
inline constexpr int Read = 1015;
inline constexpr int SerialLabel = 1018;
inline constexpr int DongleLabel = 1020;
inline constexpr int BridgeLabel = 1021;
inline constexpr int Function1All = 1022;
inline constexpr int Function1Single = 1023;
inline constexpr int Function1Group = 1024;
inline constexpr int Function2All = 1025;
inline constexpr int Function2Single = 1026;
inline constexpr int Function2Group = 1027;
inline constexpr int DongleStatusIcon = 1028;
inline constexpr int BridgeStatusIcon = 1029;
inline constexpr int Function2Box = 1031;
inline constexpr int Function1Box = 1032;
inline constexpr int Function1SceneLabel = 1033;
inline constexpr int Function2StateIcon = 1034;
inline constexpr int Function1AddressLabel = 1037;
inline constexpr int Function2AddressLabel = 1038;
inline constexpr int Function1ModeLabel = 1039;
inline constexpr int Function2ModeLabel = 1040;
inline constexpr int Function2SceneLabel = 1041;
inline constexpr int DevicesBox = 1042;
// About box
inline constexpr int AboutOk = 1043;
inline constexpr int AboutLink = 1045;
}  // namespace ControlId

// Pictures, by their resource ids.
namespace ResourceId {
inline constexpr int AppIcon = 128;
inline constexpr int RedPowerIcon = 148;
inline constexpr int GreenPowerIcon = 149;
inline constexpr int LogoBitmap = 159;
inline constexpr int LogoBitmapLarge = 160;  // the logo at twice the size, drawn at high DPI
inline constexpr int RedCrossIcon = 167;
inline constexpr int GreenCheckIcon = 168;
inline constexpr int YellowBanIcon = 169;
}  // namespace ResourceId

}  // namespace pendrel
