/*
 * Holds the main window's designed actions as one constant table, with a lookup by name over it.
 * Each entry is an ActionSpec aggregate. Most entries are data only: a window name, a query
 * string, a script, a zoom percent or a display option, which the kind says how to use. Only
 * Command entries carry a callable, either Run<&CActionCommands::X> or a lambda without captures,
 * and it acts through the CActionCommands passed in when it runs. Designed builds the table once
 * and Find scans it; no other state is read or written.
 */
#include "mainwindow/actions/CActionTable.h"

#include <QString>

#include "browser/CInterception.h"
#include "browser/TWBrowser.h"
#include "mainwindow/CLoginHandler.h"
#include "mainwindow/IBrowsingArea.h"
#include "mainwindow/actions/ActionIds.h"
#include "mainwindow/actions/CActionCommands.h"
#include "windows/IFrame.h"

namespace qv {

namespace {

using K = ActionKind;
using C = CActionCommands;

// A command of CActionCommands as the table's callable.
template <void (C::*command)()>
void Run(C& c) {
    (c.*command)();
}

// Menu captions (the actions' categories).
constexpr const char* kFile = "Файл";
// Each entry's category field points at one of these captions, so every entry given the same
// constant lands in the same menu, and editing a caption here renames that menu for all of them at
// once.
constexpr const char* kZ = "Z-окно";
constexpr const char* kView = "Вид";
constexpr const char* kFav = "Избранное";
constexpr const char* kUtil = "Утилиты";
constexpr const char* kBattles = "Поединки";
constexpr const char* kSets = "Комплекты";
constexpr const char* kChars = "Персонажи";
constexpr const char* kNav = "Навигация";
constexpr const char* kChat = "Чат";
constexpr const char* kForum = "Форум";
constexpr const char* kWindow = "Окно";
constexpr const char* kSettings = "Настройки";
// Caption of the help menu, where the help, helpLib, helpAbout and helpNews entries sit.
constexpr const char* kHelp = "?";

}  // namespace

// The table is a function-local static, so it is built on the first call (C++ makes that
// initialisation thread-safe) and every later call returns the same vector; pointers handed out by
// Find and positions taken from it stay valid until the program ends.
const std::vector<ActionSpec>& CActionTable::Designed() {
    // Fields follow ActionSpec's order: name, caption, shortcut, image, category and kind, then
    // the optional arg, run, flags and menuText, and any left out keep their defaults. For
    // example, helpLib stops after "TencFrm", so run is nullptr, flags is 0 and the menu shows the
    // caption, while zayav1 must spell out nullptr and 0 to reach its menu text with the &1
    // mnemonic. The run field is a plain function pointer, so a lambda here must capture nothing,
    // or it will not convert and the table will not compile. A Request entry such as zayav0
    // becomes zayavka.pl?level=begin& followed by the random fraction.
    static const std::vector<ActionSpec> table = {
        // The outside currency exchangers (deployment values exchange0 ... exchange4); the first
        // one is kept in the list but in no menu, an exchanger without an address is hidden.
        {"exchange0", "Обменник «Полдень»", "", 18, kNav, K::Exchange, "0", nullptr, kNoMenu},
        {"exchange1", "Обменник «Меридиан»", "", 18, kNav, K::Exchange, "1"},
        {"exchange2", "Обменник «Пассат»", "", 18, kNav, K::Exchange, "2"},
        {"exchange3", "Обменник «Кварц»", "", 18, kNav, K::Exchange, "3"},
        {"exchange4", "Обменник «Регата»", "", 18, kNav, K::Exchange, "4"},
        {"ActBank", "Курс екро-кредов", "", 18, kNav, K::Command, "", Run<&C::Bank>},
        {"help", "Справка", "F1", 3, kHelp, K::Command, "", Run<&C::Help>},
        {"helpLib", "Энциклопедия", "Alt+F1", 1, kHelp, K::Window, "TencFrm"},
        {"helpAbout", "О программе ...", "Ctrl+F1", -1, kHelp, K::Window, "TAboutBox"},
        {ActionId::kLogin, "Вход на сервер БК", "Ctrl+E", 21, kFile, K::Command, "", Run<&C::Login>, kNeedsAccount},
        {"chatBlack", "Чёрный список", "Alt+B", -1, kChars, K::Command, "", Run<&C::BlackList>},
        {"chatSpecial", "Флэш-лист ...", "Alt+S", -1, kChat, K::Window, "TFlashListForm"},
        {"chatLogs", "Просмотр логов", "Ctrl+L", -1, kChat, K::Window, "TChatView"},
        {"commonSet", "Общие", "Alt+M", 5, kSettings, K::Window, "TMainSettings"},
        {"GoToBK", "Переход на стартовую страницу", "", -1, kFile, K::Command, "", [](C& c) { c.LoginHandler().GoToStartPage(); }},
        {"vSave", "Сохранить", "Ctrl+S", -1, kFile, K::Command, "", Run<&C::SavePage>},
        {"HPCalcul", "Рассчёт восстановления", "Ctrl+H", -1, kUtil, K::Window, "TrecoveryFrm"},
        {"Randomizer", "Генератор случайных ударов", "Ctrl+R", -1, kUtil, K::Window, "TRandFrm"},
        {"UserInfo", "Поиск по нику", "", -1, kChars, K::Command, "", Run<&C::FindByNick>},
        {"zayav0", "Новичков ...", "Alt+1", -1, kBattles, K::Request, "level=begin"},
        {"zayav1", "Физические (1 на 1)...", "Alt+2", -1, kBattles, K::Request, "level=fiz", nullptr, 0, "Физические (&1 на 1)..."},
        {"zayav2", "Учебные", "Alt+3", -1, kBattles, K::Request, "level=dgv"},
        {"zayav3", "Групповые ...", "Alt+4", -1, kBattles, K::Request, "level=group"},
        {"zayav4", "Хаотичные ...", "Alt+5", -1, kBattles, K::Request, "level=haos"},
        {"zayav8", "Бои чести ...", "Alt+6", -1, kBattles, K::Request, "level=honor"},
        {"zayav7", "Конфликты ...", "Alt+7", -1, kBattles, K::Request, "conflicts=1"},
        {"zayav5", "Текущие ...", "Alt+8", -1, kBattles, K::Request, "tklogs=1"},
        {"zayav6", "Завершённые ...", "Alt+9", -1, kBattles, K::Request, "logs=1"},
        {"inv1", "Обмундирование ...", "Ctrl+1", -1, kNav, K::Club, "edit=1"},
        {"inv2", "Заклятия ...", "Ctrl+2", -1, kNav, K::Club, "edit=2"},
        {"inv3", "Эликсиры ...", "Ctrl+3", -1, kNav, K::Club, "edit=3"},
        {"inv4", "Прочее ...", "Ctrl+4", -1, kNav, K::Club, "edit=4"},
        {"inv5", "Умения ...", "Ctrl+5", -1, kNav, K::Club, "skills=1"},
        {"bkfun1", "Безопасность ...", "", -1, kNav, K::ClubRnd, "changepsw=1"},
        {"bkfun3", "Отчёты по безопасности ...", "", -1, kNav, K::ClubRnd, "logenters=1"},
        {"bkfun2", "Отчёты о переводах ...", "", -1, kNav, K::ClubRnd, "schet=1"},
        {"bkfun4", "Редактировать анкету ...", "", -1, kNav, K::ClubRnd, "editanketa=1"},
        {ActionId::kCustomizeTools, "Настройка панели инструментов ", "", -1, kSettings, K::Command, "", Run<&C::CustomizeToolBar>},
        {"vPanel", "Панель инструментов", "", -1, kView, K::Toggle, "showToolPanel", nullptr, kCheckable},
        {"wMin", "Минимизировать ...", "F10", -1, kWindow, K::Command, "", [](C& c) { c.Frame().MinimizeApp(); }},
        {"wMax", "Развернуть ...", "F9", -1, kWindow, K::Command, "", [](C& c) { c.Frame().MaximizeWindow(); }},
        {"wRest", "Восстановить ...", "", -1, kWindow, K::Command, "", Run<&C::RestoreWindow>},
        {"shmotDrop", "Снять всё ...", "", -1, kSets, K::Command, "", Run<&C::DropAll>},
        {"utilStat", "Статистика ...", "", 16, kUtil, K::Window, "TStatistics"},
        {"anotes", "Записная книжка ...", "", 17, kUtil, K::Window, "TNotesFrm"},
        {"torgCalc", "Рассчёт стоимости вещей ...", "", 6, kUtil, K::Window, "TPriceCalc"},
        {"torgCalcW", "Калькулятор", "", 15, kUtil, K::Command, "", Run<&C::Calculator>},
        {"qwords", "Быстрые фразы", "Ctrl+Q", -1, kChat, K::Window, "TquickwFrm"},
        {"navClan", "Клан ...", "", -1, kNav, K::NewWindow, "/clans.pl?"},
        {"navFiends", "Друзья ...", "", -1, kNav, K::NewWindow, "/main.pl?friends="},
        {ActionId::kTrackedCharacters, "Список персонажей ...", "", -1, kChars, K::Command, "", Run<&C::TrackedCharacters>},
        {"wScreenShort", "Скриншот ...", "Ctrl+F12", 23, kUtil, K::Window, "TscrFrm"},
        {"bkCookieClear", "Очистить куки БК ...", "", -1, kFile, K::Command, "", Run<&C::ClearGameCookies>},
        {"qvExit", "Выход", "Alt+F4", -1, kFile, K::Command, "", [](C& c) { c.Frame().RequestExit(); }},
        {"vRefresh", "Обновить", "F5", -1, kView, K::Command, "", [](C& c) { if (TWBrowser* b = c.Frame().ActiveBrowser()) b->Reload(); }},
        {"vCode", "Просмотр HTML кода ...", "", -1, kView, K::Command, "", Run<&C::ViewSource>},
        {"vFind", "Найти ...", "Ctrl+F", -1, kView, K::Command, "", Run<&C::Find>},
        {"vOpenUrl", "Открыть адрес в главном фрэйме", "", -1, kView, K::Command, "", [](C& c) { c.AskAddress(0); }},
        {"vOpenUrl1", "Открыть адрес из главного фрэйма", "", -1, kView, K::Command, "", [](C& c) { c.AskAddress(8); }},
        {"vShowMemo", "Run JavaScript code !!!", "", -1, kView, K::Command, "", Run<&C::ScriptWindow>, kDeveloper},
        {ActionId::kShowImages, "Изображения", "", -1, kView, K::Toggle, "showImages", nullptr, kCheckable},
        {ActionId::kShowVideos, "Видео", "", -1, kView, K::Toggle, "showVideos", nullptr, kCheckable},
        {ActionId::kPlaySounds, "Звук", "", -1, kView, K::Toggle, "playSounds", nullptr, kCheckable},
        {ActionId::kPlayAnimations, "Анимация", "", -1, kView, K::Toggle, "playAnimations", nullptr, kCheckable},
        {ActionId::kEditTemplates, "Настройка", "", 6, kBattles, K::Command, "", Run<&C::EditTemplates>},
        {"helpNews", "Новости ...", "", -1, kHelp, K::Command, "", Run<&C::News>},
        {"onlFilter", "Фильтр on-line ...", "", -1, kChars, K::Window, "TonFilter"},
        {"setPlugins", "Плагины ...", "", -1, kSettings, K::Window, "TPluginFrm"},
        {"setInet", "Свойства Интернет ...", "", -1, kSettings, K::Command, "", Run<&C::EngineSettings>},
        {"redUsers", "Редактировать ...", "", 6, kFile, K::Command, "", Run<&C::EditAccounts>},
        {"actFavorites", "&Редактировать", "", 6, kFav, K::Window, "TLinksFrm"},
        {ActionId::kAfk, "Away from keyboard", "", -1, kChat, K::Command, "", [](C& c) { c.ChatCommand(QStringLiteral("Away from keybord"), "/afk "); }, 0, "&Away from keyboard"},
        {ActionId::kDnd, "Do not disturb", "", -1, kChat, K::Command, "", [](C& c) { c.ChatCommand(QStringLiteral("Do not disturb"), "/dnd "); }},
        {"BKBack", "Вернуться...", "F2", -1, kNav, K::Script, "top.returned();"},
        {ActionId::kCloseActiveTab, "Закрыть активную вкладку", "Ctrl+W", -1, kWindow, K::Command, "", [](C& c) { c.Area().CloseActiveTab(); }},
        {ActionId::kCloseInfoTabs, "Закрыть вкладки  с информацией о персонажах", "", -1, kWindow, K::Command, "", [](C& c) { c.Area().CloseInfoTabs(); }},
        {ActionId::kCloseAllTabs, "Закрыть все", "", -1, kWindow, K::Command, "", [](C& c) { c.Area().CloseAllTabs(); }},
        {ActionId::kZWindow, "Z-окно", "", -1, kZ, K::Window, "TZW"},
        {ActionId::kForumsPanel, "Список форумов БК", "", -1, kForum, K::Command, "", [](C& c) { c.Area().ShowForumsPanel(); }},
        {"actFavoritesAdd", "&Добавить", "", -1, kFav, K::Command, "", Run<&C::AddFavourite>},
        {"actFavoritesShow", "&Панель закладок", "", -1, kFav, K::Command, "", [](C& c) { c.Area().ShowLinksPanel(); }},
        {ActionId::kFixLayout, "Исправление раскладки", "Ctrl+T", -1, kUtil, K::Command, "", Run<&C::FixLayout>},
        {ActionId::kOrderMonitor, "Монитор заявок", "", -1, kUtil, K::OrderPage, "/zk_za.php"},
        {ActionId::kHealers, "Лекари", "", -1, kUtil, K::OrderPage, "/l_t_f.php?page=1"},
        {ActionId::kMercenaries, "Наёмники", "", -1, kUtil, K::OrderPage, "/l_t_f.php?page=2"},
        {ActionId::kThieves, "Воры ЧС", "", -1, kUtil, K::OrderPage, "/l_t_f.php?page=7"},
        {ActionId::kCopyCookies, "Копировать куки в буфер ...", "", -1, kFile, K::Command, "", Run<&C::CopyCookies>},
        {ActionId::kFixBattle, "Исправить бой (Разморозка)", "", -1, kBattles, K::Script,
         "if (('oBattle' in top.Battle)){try{top.Battle.oBattle.SetScript(top.Battle.oBattle.oQuery.sURL); "
         "top.Battle.oBattle.nRequests = 0; top.Battle.oBattle.Send({},true);}catch(e){top.QV.logError(e,'Batle fix');}}"},
        {ActionId::kNewTab, "Новая вкладка", "Ctrl+N", -1, kWindow, K::Command, "", [](C& c) { c.Area().NewTab(); }},
        {ActionId::kLockTab, "Блокировать активную вкладку", "", -1, kWindow, K::Command, "", [](C& c) { c.Area().LockActiveTab(); }},
        {ActionId::kClearInternetCache, "Удалить временные файлы интернета", "", -1, kFile, K::Command, "", Run<&C::ClearInternetCache>},
        {"ForumQV3", "Форум QV3", "", -1, kForum, K::OrderPage, "/forumtopics.php?ForumID=105"},
        {ActionId::kClearImageCache, "Очистить кэш картинок", "", -1, kFile, K::Command, "", Run<&C::ClearImageCache>},
        {"ActionPswGenerator", "Генератор паролей", "", -1, kUtil, K::Window, "TPasswordGenerator"},
        {ActionId::kZoom400, "400 %", "", -1, kView, K::Zoom, "400"},
        {ActionId::kZoom200, "200 %", "", -1, kView, K::Zoom, "200"},
        {ActionId::kZoom150, "150 %", "", -1, kView, K::Zoom, "150"},
        {ActionId::kZoom125, "125 %", "", -1, kView, K::Zoom, "125"},
        {ActionId::kZoom100, "100 %", "Ctrl+0", -1, kView, K::Zoom, "100"},
        {ActionId::kZoom75, "75 %", "", -1, kView, K::Zoom, "75"},
        {ActionId::kZoom50, "50 %", "", -1, kView, K::Zoom, "50"},
        {ActionId::kCustomZoom, "Особый ...", "", -1, kView, K::Command, "", Run<&C::CustomZoom>},
        {ActionId::kLogAnalyzer, "Анализ поединков", "", -1, kChars, K::Window, "TLogAnalyzerFrm"},
        {"inv6", "Руны ...", "Ctrl+6", -1, kNav, K::Club, "edit=6"},
        {"inv7", "Чарки ...", "Ctrl+7", -1, kNav, K::Club, "edit=7"},
    };
    // Saved tool bars refer to an entry by its position in this vector, so new entries go at the
    // end, as inv6 and inv7 do. Inserting, removing or swapping entries shifts every later
    // position and makes saved tool bars point at other actions.
    return table;
}

// A linear scan of Designed in table order, so the cost grows with the table size and a miss
// always walks every entry.
const ActionSpec* CActionTable::Find(std::string_view name) {
    // Comparing a string_view with a const char* compares the characters, not the pointers, so a
    // name built at run time still finds its entry; if two entries shared a name, the earlier one
    // would win.
    for (const ActionSpec& a : Designed())
        if (name == a.name) return &a;
    // An unknown name gives nullptr, so callers must check the result before using it.
    return nullptr;
}

}  // namespace qv
