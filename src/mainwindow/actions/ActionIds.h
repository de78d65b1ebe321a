#pragma once
// The names of the main window's actions that code refers to. The names are a stored format
// (the saved tool bar and the menu layout use them), so the old numbered ones stay as they are.

namespace qv::ActionId {

inline constexpr char kAfk[] = "Action1";
inline constexpr char kDnd[] = "Action2";
inline constexpr char kCloseActiveTab[] = "Action3";
inline constexpr char kCloseInfoTabs[] = "Action4";
inline constexpr char kTrackedCharacters[] = "Action5";
inline constexpr char kCloseAllTabs[] = "Action6";
inline constexpr char kFixLayout[] = "Action7";
inline constexpr char kForumsPanel[] = "Action8";
inline constexpr char kOrderMonitor[] = "Action9";
inline constexpr char kHealers[] = "Action10";
inline constexpr char kMercenaries[] = "Action11";
inline constexpr char kThieves[] = "Action12";
inline constexpr char kCopyCookies[] = "Action13";
inline constexpr char kFixBattle[] = "Action14";
inline constexpr char kNewTab[] = "Action15";
inline constexpr char kLockTab[] = "Action16";
inline constexpr char kClearInternetCache[] = "Action17";
inline constexpr char kEditTemplates[] = "Action18";
inline constexpr char kClearImageCache[] = "Action19";
inline constexpr char kZoom50[] = "Action20";
inline constexpr char kZoom75[] = "Action21";
inline constexpr char kZoom100[] = "Action22";
inline constexpr char kZoom125[] = "Action23";
inline constexpr char kZoom150[] = "Action24";
inline constexpr char kZoom200[] = "Action25";
inline constexpr char kZoom400[] = "Action26";
inline constexpr char kCustomZoom[] = "Action27";
inline constexpr char kLogAnalyzer[] = "Action28";

inline constexpr char kLogin[] = "LoginAction";
inline constexpr char kCustomizeTools[] = "customizeTools";
inline constexpr char kZWindow[] = "zWindow";
inline constexpr char kShowImages[] = "htmImage";
inline constexpr char kShowVideos[] = "htmVideo";
inline constexpr char kPlaySounds[] = "htmSound";
inline constexpr char kPlayAnimations[] = "htmAnim";

// Made at run time, after the designed ones.
inline constexpr char kCastSetEdit[] = "castSetEdit";
inline constexpr char kBattleDiary[] = "battleDiary";
inline constexpr char kNavigator[] = "navigator";
inline constexpr char kAutoAttack[] = "autoAttack";
// The tab keys (Ctrl+Tab, Ctrl+Shift+Tab ...), in the list of key actions.
inline constexpr char kNextTab[] = "nextTab";
inline constexpr char kPreviousTab[] = "previousTab";

}  // namespace qv::ActionId
