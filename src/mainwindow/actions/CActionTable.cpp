#include "mainwindow/actions/CActionTable.h"

#include "mainwindow/actions/CActionCommands.h"

namespace qv {

namespace {

using K = ActionKind;
using C = CActionCommands;

// Menu captions (the actions' categories).
constexpr const char* kFile = "Файл";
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
constexpr const char* kHelp = "?";

}  // namespace

const std::vector<ActionSpec>& CActionTable::Designed() {
    static const std::vector<ActionSpec> table = {
        // The outside currency exchangers (deployment values exchange0 ... exchange4); the first
        // one is kept in the list but in no menu, an exchanger without an address is hidden.
        {"exchange0", "Обменник «Полдень»", "", 18, kNav, K::Exchange, "0", nullptr, kNoMenu},
        {"exchange1", "Обменник «Меридиан»", "", 18, kNav, K::Exchange, "1"},
        {"exchange2", "Обменник «Пассат»", "", 18, kNav, K::Exchange, "2"},
        {"exchange3", "Обменник «Кварц»", "", 18, kNav, K::Exchange, "3"},
        {"exchange4", "Обменник «Регата»", "", 18, kNav, K::Exchange, "4"},
        {"ActBank", "Курс екро-кредов", "", 18, kNav, K::Command, "", &C::Bank},
        {"help", "Справка", "F1", 3, kHelp, K::Command, "", &C::Help},
        {"helpLib", "Энциклопедия", "Alt+F1", 1, kHelp, K::Window, "TencFrm"},
        {"helpAbout", "О программе ...", "Ctrl+F1", -1, kHelp, K::Window, "TAboutBox"},
        {"LoginAction", "Вход на сервер БК", "Ctrl+E", 21, kFile, K::Command, "", &C::Login, kNeedsAccount},
        {"chatBlack", "Чёрный список", "Alt+B", -1, kChars, K::Command, "", &C::BlackList},
        {"chatSpecial", "Флэш-лист ...", "Alt+S", -1, kChat, K::Window, "TFlashListForm"},
        {"chatLogs", "Просмотр логов", "Ctrl+L", -1, kChat, K::Window, "TChatView"},
        {"commonSet", "Общие", "Alt+M", 5, kSettings, K::Window, "TMainSettings"},
        {"GoToBK", "Переход на стартовую страницу", "", -1, kFile, K::Command, "", &C::GoToStartPage},
        {"vSave", "Сохранить", "Ctrl+S", -1, kFile, K::Command, "", &C::SavePage},
        {"HPCalcul", "Рассчёт восстановления", "Ctrl+H", -1, kUtil, K::Window, "TrecoveryFrm"},
        {"Randomizer", "Генератор случайных ударов", "Ctrl+R", -1, kUtil, K::Window, "TRandFrm"},
        {"UserInfo", "Поиск по нику", "", -1, kChars, K::Command, "", &C::FindByNick},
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
        {"customizeTools", "Настройка панели инструментов ", "", -1, kSettings, K::Command, "", &C::CustomizeToolBar},
        {"vPanel", "Панель инструментов", "", -1, kView, K::None, "", nullptr, kHidden},
        {"wMin", "Минимизировать ...", "F10", -1, kWindow, K::Command, "", &C::Minimize},
        {"wMax", "Развернуть ...", "F9", -1, kWindow, K::Command, "", &C::Maximize},
        {"wRest", "Восстановить ...", "", -1, kWindow, K::Command, "", &C::Restore},
        {"shmotDrop", "Снять всё ...", "", -1, kSets, K::Command, "", &C::DropAll},
        {"utilStat", "Статистика ...", "", 16, kUtil, K::Window, "TStatistics"},
        {"anotes", "Записная книжка ...", "", 17, kUtil, K::Window, "TNotesFrm"},
        {"torgCalc", "Рассчёт стоимости вещей ...", "", 6, kUtil, K::Window, "TPriceCalc"},
        {"torgCalcW", "Калькулятор", "", 15, kUtil, K::Command, "", &C::Calculator},
        {"qwords", "Быстрые фразы", "Ctrl+Q", -1, kChat, K::Window, "TquickwFrm"},
        {"navClan", "Клан ...", "", -1, kNav, K::NewWindow, "/clans.pl?"},
        {"navFiends", "Друзья ...", "", -1, kNav, K::NewWindow, "/main.pl?friends="},
        {"Action5", "Список персонажей ...", "", -1, kChars, K::Command, "", &C::TrackedCharacters},
        {"wScreenShort", "Скриншот ...", "Ctrl+F12", 23, kUtil, K::Window, "TscrFrm"},
        {"bkCookieClear", "Очистить куки БК ...", "", -1, kFile, K::Command, "", &C::ClearGameCookies},
        {"qvExit", "Выход", "Alt+F4", -1, kFile, K::Command, "", &C::Exit},
        {"vRefresh", "Обновить", "F5", -1, kView, K::Command, "", &C::Reload},
        {"vCode", "Просмотр HTML кода ...", "", -1, kView, K::Command, "", &C::ViewSource},
        {"vFind", "Найти ...", "Ctrl+F", -1, kView, K::Command, "", &C::Find},
        {"vOpenUrl", "Открыть адрес в главном фрэйме", "", -1, kView, K::Command, "", &C::OpenUrlInMain},
        {"vOpenUrl1", "Открыть адрес из главного фрэйма", "", -1, kView, K::Command, "", &C::OpenUrlFromMain},
        {"vShowMemo", "Run JavaScript code !!!", "", -1, kView, K::Command, "", &C::ScriptWindow, kDeveloper},
        {"htmImage", "Изображения", "", -1, kView, K::Toggle, "showImages", nullptr, kCheckable},
        {"htmVideo", "Видео", "", -1, kView, K::Toggle, "showVideos", nullptr, kCheckable},
        {"htmSound", "Звук", "", -1, kView, K::Toggle, "playSounds", nullptr, kCheckable},
        {"htmAnim", "Анимация", "", -1, kView, K::Toggle, "playAnimations", nullptr, kCheckable},
        {"Action18", "Настройка", "", 6, kBattles, K::Command, "", &C::EditTemplates},
        {"helpNews", "Новости ...", "", -1, kHelp, K::Command, "", &C::News},
        {"onlFilter", "Фильтр on-line ...", "", -1, kChars, K::Window, "TonFilter"},
        {"setPlugins", "Плагины ...", "", -1, kSettings, K::Window, "TPluginFrm"},
        {"setInet", "Свойства Интернет ...", "", -1, kSettings, K::Command, "", &C::EngineSettings},
        {"redUsers", "Редактировать ...", "", 6, kFile, K::Command, "", &C::EditAccounts},
        {"actFavorites", "&Редактировать", "", 6, kFav, K::Window, "TLinksFrm"},
        {"Action1", "Away from keyboard", "", -1, kChat, K::Command, "", &C::Afk, 0, "&Away from keyboard"},
        {"Action2", "Do not disturb", "", -1, kChat, K::Command, "", &C::Dnd},
        {"BKBack", "Вернуться...", "F2", -1, kNav, K::Script, "top.returned();"},
        {"Action3", "Закрыть активную вкладку", "Ctrl+W", -1, kWindow, K::Command, "", &C::CloseActiveTab},
        {"Action4", "Закрыть вкладки  с информацией о персонажах", "", -1, kWindow, K::Command, "", &C::CloseInfoTabs},
        {"Action6", "Закрыть все", "", -1, kWindow, K::Command, "", &C::CloseAllTabs},
        {"zWindow", "Z-окно", "", -1, kZ, K::Window, "TZW"},
        {"Action8", "Список форумов БК", "", -1, kForum, K::Command, "", &C::ForumsPanel},
        {"actFavoritesAdd", "&Добавить", "", -1, kFav, K::Command, "", &C::AddFavourite},
        {"actFavoritesShow", "&Панель закладок", "", -1, kFav, K::Command, "", &C::LinksPanel},
        {"Action7", "Исправление раскладки", "Ctrl+T", -1, kUtil, K::Command, "", &C::FixLayout},
        {"Action9", "Монитор заявок", "", -1, kUtil, K::OrderPage, "/zk_za.php"},
        {"Action10", "Лекари", "", -1, kUtil, K::OrderPage, "/l_t_f.php?page=1"},
        {"Action11", "Наёмники", "", -1, kUtil, K::OrderPage, "/l_t_f.php?page=2"},
        {"Action12", "Воры ЧС", "", -1, kUtil, K::OrderPage, "/l_t_f.php?page=7"},
        {"Action13", "Копировать куки в буфер ...", "", -1, kFile, K::Command, "", &C::CopyCookies},
        {"Action14", "Исправить бой (Разморозка)", "", -1, kBattles, K::Script,
         "if (('oBattle' in top.Battle)){try{top.Battle.oBattle.SetScript(top.Battle.oBattle.oQuery.sURL); "
         "top.Battle.oBattle.nRequests = 0; top.Battle.oBattle.Send({},true);}catch(e){top.QV.logError(e,'Batle fix');}}"},
        {"Action15", "Новая вкладка", "Ctrl+N", -1, kWindow, K::Command, "", &C::NewTab},
        {"Action16", "Блокировать активную вкладку", "", -1, kWindow, K::Command, "", &C::LockTab},
        {"Action17", "Удалить временные файлы интернета", "", -1, kFile, K::Command, "", &C::ClearInternetCache},
        {"ForumQV3", "Форум QV3", "", -1, kForum, K::OrderPage, "/forumtopics.php?ForumID=105"},
        {"Action19", "Очистить кэш картинок", "", -1, kFile, K::Command, "", &C::ClearImageCache},
        {"ActionPswGenerator", "Генератор паролей", "", -1, kUtil, K::Window, "TPasswordGenerator"},
        {"Action26", "400 %", "", -1, kView, K::Zoom, "400"},
        {"Action25", "200 %", "", -1, kView, K::Zoom, "200"},
        {"Action24", "150 %", "", -1, kView, K::Zoom, "150"},
        {"Action23", "125 %", "", -1, kView, K::Zoom, "125"},
        {"Action22", "100 %", "Ctrl+0", -1, kView, K::Zoom, "100"},
        {"Action21", "75 %", "", -1, kView, K::Zoom, "75"},
        {"Action20", "50 %", "", -1, kView, K::Zoom, "50"},
        {"Action27", "Особый ...", "", -1, kView, K::Command, "", &C::CustomZoom},
        {"Action28", "Анализ поединков", "", -1, kChars, K::Window, "TLogAnalyzerFrm"},
        {"inv6", "Руны ...", "Ctrl+6", -1, kNav, K::Club, "edit=6"},
        {"inv7", "Чарки ...", "Ctrl+7", -1, kNav, K::Club, "edit=7"},
    };
    return table;
}

const ActionSpec* CActionTable::Find(std::string_view name) {
    for (const ActionSpec& a : Designed())
        if (name == a.name) return &a;
    return nullptr;
}

}  // namespace qv
