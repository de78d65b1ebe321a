/*
 * Builds the table of stored options once, then uses it to move values between the settings
 * object's fields, their stored text and the XML settings document. Each row's kind picks how Text
 * writes the field and how Take parses text into it. Load walks the rows, reading attributes and
 * writing back missing or rejected ones; Save writes every row. SetDefaults feeds each default
 * through Take, so defaults follow the same parsing as loaded values. Differences compares two
 * settings objects row by row by their text.
 */
#include "core/COptionTable.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>

#include "core/Cp1251.h"
#include "core/TMyRegistry.h"

namespace qv {
namespace {

using R = TMyRegistry;
using K = OptionKind;

// Accepts a non-empty key made only of printable ASCII without space (codes 33 to 126). When
// TextRow's accepts hook refuses loaded text, the current value is kept.
bool IsValidKey(const std::string& k) {
    if (k.empty()) return false;
    for (unsigned char c : k)
        if (c < 33 || c > 126) return false;
    return true;
}

// Accepts exactly 64 hexadecimal digits of either case. A text of 63 or 65 characters, or one
// containing a 'g', fails.
bool IsValidUpdateKey(const std::string& k) {
    if (k.size() != 64) return false;
    for (char c : k)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

// An on/off option of the dialog, stored as an integer 0/1.
COptionRow Switch(const char* section, const char* key, int R::*field, const char* def, const char* caption,
                  const char* description, bool afterRestart = false) {
    // The range 0 to 1 marks a two-value option. The stored text is the integer itself, and Take
    // accepts any integer without checking the range.
    return {.section = section, .key = key, .field = field, .kind = K::Int, .defaultText = def, .min = 0, .max = 1,
            .caption = caption, .description = description, .afterRestart = afterRestart};
}
// Like Switch, but the field is a bool written "True"/"False". ParseFlag also reads "TRUE" or "7"
// as true.
COptionRow FlagRow(const char* section, const char* key, bool R::*field, const char* def, const char* caption,
                   const char* description, bool afterRestart = false) {
    return {.section = section, .key = key, .field = field, .kind = K::Flag, .defaultText = def, .min = 0, .max = 1,
            .caption = caption, .description = description, .afterRestart = afterRestart};
}
// The default min 1, max 0 leaves the row without a range (HasRange is false), so Nearest passes
// its values through unchanged.
COptionRow Number(const char* section, const char* key, int R::*field, const char* def, const char* description,
                  int min = 1, int max = 0, const char* caption = "") {
    return {.section = section, .key = key, .field = field, .kind = K::Int, .defaultText = def, .min = min,
            .max = max, .caption = caption, .description = description};
}
// With no min/max set, the list of choices alone bounds the value. Nearest clamps it to 0 …
// choices.size()-1, so with two captions a 5 becomes 1.
COptionRow Choice(const char* section, const char* key, int R::*field, const char* def,
                  std::vector<const char*> choices, const char* caption, const char* description) {
    return {.section = section, .key = key, .field = field, .kind = K::Int, .defaultText = def,
            .choices = std::move(choices), .caption = caption, .description = description};
}
// When accepts is given, it vets every text Take receives; with nullptr any text is taken.
COptionRow TextRow(const char* section, const char* key, std::string R::*field, const char* def,
                   const char* caption, const char* description, bool (*accepts)(const std::string&) = nullptr) {
    return {.section = section, .key = key, .field = field, .kind = K::Text, .defaultText = def, .caption = caption,
            .description = description, .accepts = accepts};
}
// Browser switches live in section "engine" as YesNo with default "yes". Load reads them only when
// the attribute is present.
COptionRow Engine(const char* key, int R::*field, const char* caption, const char* description) {
    return {.section = "engine", .key = key, .field = field, .kind = K::YesNo, .defaultText = "yes", .min = 0,
            .max = 1, .caption = caption, .description = description};
}

// The row order is the order Load, Save, SetDefaults and Differences walk, and Find returns the
// first row whose name matches. The autohit weights are pushed between this list and rest, so they
// come after OnlineList and before the two autohit switches.
std::vector<COptionRow> MakeRows() {
    std::vector<COptionRow> rows = {
        // main
        TextRow("main", "progName", &R::progName, "Quovant", "Название программы",
                "program name: the title of every window and the tray icon's hint"),
        Choice("main", "close", &R::close, "1", {"Скрыть программу", "Закрыть программу"},
               " При нажатии кнопки закрытия окна ", "what the main window's close button does"),
        Switch("main", "open", &R::open, "1", " Автоматически разворачивать окно", "the main window starts maximised",
               true),
        Number("main", "windowX", &R::windowX, "0", "main window placement: left"),
        Number("main", "windowY", &R::windowY, "0", "main window placement: top"),
        Number("main", "windowWidth", &R::windowWidth, "600", "main window placement: width"),
        Number("main", "windowHeight", &R::windowHeight, "400", "main window placement: height"),
        Number("main", "town", &R::town, "0", "the city through which the game is entered (position in the city list)",
               0, INT_MAX, " Заходить в город"),
        Switch("main", "showToolPanel", &R::showToolPanel, "1", "Панель инструментов", "the tool bar is shown"),
        Switch("main", "directEnter", &R::directEnter, "1", " Прямой вход в БК", "direct entry into the game"),
        Number("main", "programicon", &R::programicon, "-1",
               "the program's icon from the icon list (-1: the standard icon)", 0, 5, " Выбор значка и прграммы "),
        Choice("main", "showtry", &R::showtry, "0",
               {"В панели задач", "В системном лотке", "В системном лотке и панели задач"}, " Показывать программу ",
               "where the program shows: task bar, tray or both"),
        Switch("main", "Secure1", &R::Secure1, "0", "Закрыть программу паролем", "the program password is on"),
        Switch("main", "Secure2", &R::Secure2, "0", "Запрашивать пароль при выходе из системного лотка",
               "restoring from the tray asks for the program password"),
        Switch("main", "Info1", &R::Info1, "1", "", "kept for the settings file; the character view has one form"),
        Switch("main", "Info2", &R::Info2, "1", "Использовать встроенную энциклопедию вещей",
               "item links open the built-in item encyclopedia"),
        Switch("main", "AutoBack", &R::AutoBack, "1", "", "a page asking to go back makes the main frame return"),
        Switch("main", "AutoScan", &R::AutoScan, "1", "", "kept for the settings file"),
        TextRow("main", "Snd1", &R::Snd1, "", "", "a sound file chosen for notices"),
        Number("main", "PersTimer", &R::PersTimer, "5", "refresh period of the tracked characters, minutes", 1, 60),
        FlagRow("main", "UseStandardFavo", &R::UseStandardFavo, "False", "Использовать избранное ИЕ",
                "kept for the settings file: the bookmarks bar shows the program's links"),
        Switch("main", "TabActivate", &R::TabActivate, "0", "Активировать при навигации",
               "a tab is made current when it navigates"),
        Switch("main", "TabNew", &R::TabNew, "0", "При навигация с адресной строки, открывать в новой вкладке",
               "an address typed in the address bar opens in a new tab"),
        // zw
        FlagRow("zw", "enabled", &R::zwEnabled, "False", "Использовать Z-окно (Требуется перезапуск программы)",
                "browsers open as Z-windows instead of tabs", true),
        Switch("zw", "top", &R::zwTop, "1", "Поверх остальных окон", "Z-windows stay above other windows"),
        Switch("zw", "new", &R::zwNew, "1", "Открывать ссылки в новом окне", "links of a Z-window open a new one"),
        Number("zw", "alpha", &R::zwAlpha, "100", "Z-window opacity, percent", 50, 100, "Прозрачность окна, %"),
        Number("zw", "max", &R::zwMax, "100", "kept for the settings file: nothing limits the browser windows",
               1, 1000),
        Switch("zw", "close", &R::zwClose, "0", "При закрытии окна закрывать все окна",
               "closing a Z-window closes all of them"),
        // guard, dungeon, bkrunes
        Number("guard", "complect", &R::complect, "0", "kept for the settings file"),
        Switch("dungeon", "showmap", &R::showmap, "1", "Показывать карту этажа", "the dungeon floor map is shown"),
        Switch("bkrunes", "showinf", &R::showinf, "0", "Добавить в просмотр информации о персонаже",
               "rune information in the character view"),
        Switch("bkrunes", "showchat", &R::showchat, "0", "Добавить в список пользователей",
               "rune information in the users list"),
        // Chat
        Choice("Chat", "speed", &R::speed, "2", {"Медленно", "Быстро"}, "Скорость обновления",
               "chat refresh speed set at entry into the game"),
        Switch("Chat", "system", &R::system, "0", "Системные сообщения", "the chat shows system messages after entry"),
        Switch("Chat", "private", &R::private_, "0", "Адресованные мне",
               "the chat shows only messages addressed to me after entry"),
        Choice("Chat", "sound", &R::sound, "0", {"Выключено", "Тихо", "Громко"}, "Громкость звука",
               "chat sound after entry"),
        Switch("Chat", "popup", &R::popup, "1", "Всплывающие подсказки при получении личных сообщений",
               "a pop-up notice when a private message arrives"),
        Switch("Chat", "newOnPrivate", &R::newOnPrivate, "0", "Создавать отдельные вкладки приватов",
               "each private conversation gets a chat tab of its own"),
        Switch("Chat", "clearOnClose", &R::clearOnClose, "1", "Очищать содержимое вкладки при закрытии",
               "a chat tab's content is cleared when it closes"),
        FlagRow("Chat", "HiliteKlanPrivate", &R::HiliteKlanPrivate, "False", "Подсветка клан приватов",
                "clan private messages are highlighted"),
        FlagRow("Chat", "SaveChatLogs", &R::SaveChatLogs, "True", "Сохранять логи чата в файл",
                "the chat is written to daily log files"),
        Switch("Chat", "StoreOnMove", &R::StoreOnMove, "0", "",
               "handed to the game's chat script at entry (which reads it not)"),
        Switch("Chat", "AddTabClear", &R::AddTabClear, "1", "",
               "handed to the game's chat script at entry (which reads it not)"),
        FlagRow("Chat", "TabClearConfirm", &R::TabClearConfirm, "True", "Использовать подтверждение при закрытии вкладки",
                "closing a chat tab asks first"),
        // OnlineList (its rule items are kept beside these attributes)
        FlagRow("OnlineList", "sortEnabled", &R::sortEnabled, "True", "Сортировка списка онлайн",
                "the online list is sorted by the rules"),
        FlagRow("OnlineList", "autoUpdate", &R::autoUpdate, "False", "Автоматически обновлять",
                "the online list refreshes by itself"),
    };
    // autohit: block weights, strike weights, then the two switches
    int R::*blocks[] = {&R::b1, &R::b2, &R::b3, &R::b4, &R::b5};
    int R::*strikes[] = {&R::s1, &R::s2, &R::s3, &R::s4, &R::s5};
    static const char* const kBlockKeys[] = {"b1", "b2", "b3", "b4", "b5"};
    static const char* const kStrikeKeys[] = {"s1", "s2", "s3", "s4", "s5"};
    // This adds ten rows, b1 to b5 then s1 to s5, each an integer from 0 to 100 with default 50.
    // Index i pairs a key with a field, so each key array and its pointer array must keep the same
    // order.
    for (int i = 0; i < 5; ++i)
        rows.push_back(Number("autohit", kBlockKeys[i], blocks[i], "50", "weight of a block zone for random blocks", 0, 100));
    for (int i = 0; i < 5; ++i)
        rows.push_back(Number("autohit", kStrikeKeys[i], strikes[i], "50", "weight of an attack zone for random attacks", 0, 100));
    // The cache folder row has no default text, so SetDefaults skips it and the field keeps
    // whatever it held before.
    std::vector<COptionRow> rest = {
        Switch("autohit", "guarant", &R::guarant, "1", "Гарантированное попадание",
               "with several attacks, one avoids the block"),
        Switch("autohit", "reminder", &R::reminder, "0", "Всплывающее сообщение при начале поединка",
               "a notice when a battle starts"),
        // cache: the folder first (it is read before the switch)
        {.section = "cache", .key = "dir", .field = &R::cacheDir, .kind = K::Folder, .defaultText = nullptr,
         .caption = "Директория кэша", .description = "the picture cache folder (default: images in the user's cache folder, or cache in a one-folder data folder)"},
        Switch("cache", "enabled", &R::cacheEnabled, "1", "Разрешить кэширование", "game pictures are cached on disk"),
        // Proxy
        TextRow("Proxy", "host", &R::proxyHost, "127.0.0.1", "Хост", "upstream proxy host"),
        Number("Proxy", "port", &R::proxyPort, "8080", "upstream proxy port", 0, 65535, "Порт"),
        FlagRow("Proxy", "enabled", &R::proxyEnabled, "False", "Использовать прокси",
                "the program's connections go through the upstream proxy"),
        // keys, update
        TextRow("keys", "password", &R::passwordKey, kDefaultPasswordKey, "", "key of the stored account passwords",
                &IsValidKey),
        TextRow("keys", "office", &R::officeKey, kDefaultOfficeKey, "", "key of the stored office passwords",
                &IsValidKey),
        TextRow("update", "key", &R::updateKey, kDefaultUpdateKey, "", "public key that signs program updates",
                &IsValidUpdateKey),
        // engine: the browser display switches and zoom
        Engine("DisplayInlineImages", &R::showImages, "Изображения", "pages show pictures"),
        Engine("DisplayInlineVideos", &R::showVideos, "Видео", "pages play videos"),
        Engine("Play_Animations", &R::playAnimations, "Анимация", "pages play animations"),
        Engine("Play_Background_Sounds", &R::playSounds, "Звук", "pages play sounds"),
        {.section = "engine", .key = "DisableScriptDebugger", .field = {}, .kind = K::Fixed, .defaultText = "yes",
         .description = "kept for the settings file"},
        {.section = "engine", .key = "DisableScriptDebuggerIE", .field = {}, .kind = K::Fixed, .defaultText = "yes",
         .description = "kept for the settings file"},
        {.section = "engine", .key = "ZoomFactor", .field = &R::zoom, .kind = K::Zoom, .defaultText = "100000",
         .min = 10, .max = 1000, .caption = "Масштаб", .description = "zoom of every browser, percent"},
        // Orvane, beside settings
        {.section = "Orvane", .key = "AutoEnter", .field = &R::AutoEnter, .kind = K::Flag, .place = OptionPlace::Base,
         .defaultText = "False", .min = 0, .max = 1, .caption = "Автоматически входить при запуске",
         .description = "log in to the order's site at start"},
        {.section = "Orvane", .key = "Login", .field = &R::Login, .kind = K::Text, .place = OptionPlace::Base,
         .defaultText = "", .caption = "Логин", .description = "login on the order's site"},
        {.section = "Orvane", .key = "Password", .field = &R::Password, .kind = K::Text, .place = OptionPlace::Base,
         .defaultText = "", .caption = "Пароль", .description = "password on the order's site"},
        // kept on `users` by the data module
        {.section = "users", .key = "Encoded", .field = &R::encodePasswords, .kind = K::Flag,
         .place = OptionPlace::Data, .defaultText = "False", .min = 0, .max = 1, .caption = "Шифровать пароли",
         .description = "account passwords kept in the file are encoded"},
    };
    for (auto& r : rest) rows.push_back(std::move(r));
    return rows;
}

// Parses an optional sign and then decimal digits only. Empty text, a lone sign, a space or any
// other character fails. A magnitude above 2^40 is refused, which also keeps v * 10 within range:
// "-5" gives -5, "+0" gives 0.
bool ParseInt64(const char* s, long long& out) {
    if (!s || !*s) return false;
    const char* p = s;
    bool neg = false;
    if (*p == '-' || *p == '+') neg = (*p++ == '-');
    if (!*p) return false;
    long long v = 0;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + (*p - '0');
        if (v > (1LL << 40)) return false;
    }
    out = neg ? -v : v;
    return true;
}

// Narrows to int and refuses values outside INT_MIN..INT_MAX. For example, "3000000000" passes
// ParseInt64 but fails here, so Load writes the current value back.
bool ParseInt(const char* s, int& out) {
    long long v;
    if (!ParseInt64(s, v) || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// Checks "true"/"false" in any letter case first, then any integer. "0" is false, "-2" is true,
// and "yes" fails.
bool ParseFlag(const char* s, bool& out) {
    const std::string l = Cp1251::Lower(s ? s : "");
    if (l == "true") { out = true; return true; }
    if (l == "false") { out = false; return true; }
    int v;
    if (!ParseInt(s, v)) return false;
    out = v != 0;
    return true;
}

// Saturates to the int range instead of wrapping.
int ClampInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// An empty path is not a folder. Otherwise stat must succeed and report a directory, so a missing
// path or a regular file is refused.
bool IsDirectory(const std::string& p) {
    struct stat st;
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Returns the first child with that name, creating it when absent, so Load and Save build the
// document's structure as they go.
pugi::xml_node Child(pugi::xml_node parent, const char* name) {
    pugi::xml_node n = parent.child(name);
    if (!n) n = parent.append_child(name);
    return n;
}

// Overwrites an existing attribute or appends a new one, so each key appears once in its element.
void SetAttr(pugi::xml_node e, const char* name, const std::string& value) {
    pugi::xml_attribute a = e.attribute(name);
    if (!a) a = e.append_attribute(name);
    a.set_value(value.c_str());
}

// Base rows sit in an element named by their section directly under base; the others sit under
// base's "settings" child. For example, main/town lands on base/settings/main and Orvane/Login on
// base/Orvane.
pugi::xml_node Element(pugi::xml_node base, const COptionRow& row) {
    return row.place == OptionPlace::Base ? Child(base, row.section) : Child(Child(base, "settings"), row.section);
}

}  // namespace

// The table is built on the first call as a function-local static and returned by reference. Row
// pointers from Find therefore stay valid for the rest of the run.
const std::vector<COptionRow>& COptionTable::Rows() {
    static const std::vector<COptionRow> rows = MakeRows();
    return rows;
}

// A linear search by "section/key" that returns nullptr when no row has that name.
const COptionRow* COptionTable::Find(const std::string& name) {
    for (const COptionRow& row : Rows())
        if (row.Name() == name) return &row;
    return nullptr;
}

// Gives the stored form of a row's value. Zoom writes percent × 1000 using 64-bit arithmetic (150
// becomes "150000"); Fixed ignores the field and writes its default. Each kind needs the matching
// field alternative, or std::get throws bad_variant_access.
std::string COptionTable::Text(const TMyRegistry& s, const COptionRow& row) {
    switch (row.kind) {
        case K::Int: return std::to_string(s.*std::get<int R::*>(row.field));
        case K::Flag: return s.*std::get<bool R::*>(row.field) ? "True" : "False";
        case K::Text:
        case K::Folder: return s.*std::get<std::string R::*>(row.field);
        case K::YesNo: return s.*std::get<int R::*>(row.field) ? "yes" : "no";
        case K::Zoom: return std::to_string(static_cast<long long>(s.*std::get<int R::*>(row.field)) * 1000);
        case K::Fixed: return row.defaultText;
    }
    return {};
}

// Parses text into the row's field and returns true, or returns false and leaves the field
// untouched. Ranges are not checked here, so "500" for zw/alpha is taken as it is.
bool COptionTable::Take(TMyRegistry& s, const COptionRow& row, const std::string& text) {
    switch (row.kind) {
        case K::Int: {
            int v;
            if (!ParseInt(text.c_str(), v)) return false;
            s.*std::get<int R::*>(row.field) = v;
            return true;
        }
        case K::Flag: {
            bool v;
            if (!ParseFlag(text.c_str(), v)) return false;
            s.*std::get<bool R::*>(row.field) = v;
            return true;
        }
        case K::Text:
        case K::Folder:
            // The accepts hook runs only for Text and Folder. Take does not check that a Folder
            // names a directory; only Load does.
            if (row.accepts && !row.accepts(text)) return false;
            s.*std::get<std::string R::*>(row.field) = text;
            return true;
        case K::YesNo:
            // Only the exact lowercase words count, so "Yes" or "1" is refused. Load's own YesNo
            // branch instead reads anything but "yes" as 0.
            if (text != "yes" && text != "no") return false;
            s.*std::get<int R::*>(row.field) = text == "yes" ? 1 : 0;
            return true;
        case K::Zoom: {
            long long v;
            if (!ParseInt64(text.c_str(), v)) return false;
            // The stored value is percent × 1000, truncated toward zero: "125500" gives 125, "999"
            // gives 0.
            s.*std::get<int R::*>(row.field) = ClampInt(v / 1000);
            return true;
        }
        case K::Fixed: return false;
    }
    return false;
}

// Int fields give their value as stored, bool fields give 0 or 1, and text or fieldless rows give
// 0.
int COptionTable::Number(const TMyRegistry& s, const COptionRow& row) {
    if (auto f = std::get_if<int R::*>(&row.field)) return s.**f;
    if (auto f = std::get_if<bool R::*>(&row.field)) return s.**f ? 1 : 0;
    return 0;
}

// The inverse of Number. A bool field becomes value != 0, a YesNo int is squeezed to 0 or 1, and
// other int fields take the value unchanged, with no clamping (Nearest does that). Text rows are
// left alone.
void COptionTable::SetNumber(TMyRegistry& s, const COptionRow& row, int value) {
    if (auto f = std::get_if<bool R::*>(&row.field)) {
        s.**f = value != 0;
    } else if (auto g = std::get_if<int R::*>(&row.field)) {
        s.**g = row.kind == K::YesNo ? (value != 0 ? 1 : 0) : value;
    }
}

// A choice list wins over a range. With three choices, 7 becomes 2 and -1 becomes 0. With min 50
// and max 100, 20 becomes 50. Without either, the value passes through.
int COptionTable::Nearest(const COptionRow& row, int value) {
    if (!row.choices.empty()) return std::clamp(value, 0, static_cast<int>(row.choices.size()) - 1);
    if (row.HasRange()) return std::clamp(value, row.min, row.max);
    return value;
}

// Every row with default text goes through Take, Data rows included. Fixed rows and the
// default-less cache folder row are skipped. Zoom's "100000" yields 100.
void COptionTable::SetDefaults(TMyRegistry& s) {
    for (const COptionRow& row : Rows())
        if (row.defaultText && row.kind != K::Fixed) Take(s, row, row.defaultText);
}

// Missing or rejected attributes are repaired from the current field values, so s should already
// hold its defaults before this runs. The document is changed in place while it is read.
void COptionTable::Load(TMyRegistry& s, pugi::xml_node base) {
    for (const COptionRow& row : Rows()) {
        // Data rows are kept by the data module, so their elements are neither created nor touched
        // here.
        if (row.place == OptionPlace::Data) continue;
        pugi::xml_node e = Element(base, row);
        pugi::xml_attribute a = e.attribute(row.key);
        switch (row.kind) {
            case K::Folder:
                // The folder is taken only when it exists; a missing attribute is written empty.
                if (!a) a = e.append_attribute(row.key);
                // A path that is not an existing directory leaves the field as it was. The
                // attribute is not rewritten, so its text can differ from the field until Save.
                if (IsDirectory(a.value())) s.*std::get<std::string R::*>(row.field) = a.value();
                break;
            case K::YesNo:
                // Any value other than exactly "yes" gives 0. When the attribute is absent, the
                // field keeps its value and nothing is written.
                if (a) s.*std::get<int R::*>(row.field) = std::string(a.value()) == "yes" ? 1 : 0;
                break;
            case K::Zoom:
                // An absent or unparsable zoom leaves the field as it is, and the attribute is not
                // written back here.
                if (a) Take(s, row, a.value());
                break;
            // Fixed rows are overwritten with their constant on every load.
            case K::Fixed: SetAttr(e, row.key, row.defaultText); break;
            default:
                // Int, Flag and Text rows: a missing attribute is written from the current field,
                // and a rejected one is overwritten with it. For example, town="abc" becomes the
                // current town number.
                if (!a) {
                    SetAttr(e, row.key, Text(s, row));
                } else if (!Take(s, row, a.value())) {
                    a.set_value(Text(s, row).c_str());
                }
        }
    }
}

// Writes every non-Data row's current text, creating elements as needed.
void COptionTable::Save(const TMyRegistry& s, pugi::xml_node base) {
    for (const COptionRow& row : Rows()) {
        if (row.place == OptionPlace::Data) continue;
        pugi::xml_node e = Element(base, row);
        // OnlineList has two rows, but only the first finds the element without children. The
        // default items it adds give the element children, and existing rule items likewise
        // prevent a second set.
        if (std::string_view(row.section) == "OnlineList" && !e.first_child()) {
            // The four rules a new list starts with, made when the list has none.
            for (const char* caption : kDefaultOnlineListCaptions) {
                pugi::xml_node item = e.append_child("item");
                item.append_attribute("caption").set_value(caption);
                item.append_attribute("enabled").set_value("False");
                item.append_attribute("order").set_value("0");
            }
        }
        // Written after any default items, and replacing the attribute in place when it already
        // exists.
        SetAttr(e, row.key, Text(s, row));
    }
}

// Returns the section/key names of rows whose stored text differs between a and b, in table order.
// These are the names Notify takes. Fixed rows are skipped because their text never depends on the
// object. Data rows are compared like any other.
std::vector<std::string> COptionTable::Differences(const TMyRegistry& a, const TMyRegistry& b) {
    std::vector<std::string> out;
    for (const COptionRow& row : Rows())
        if (row.kind != K::Fixed && Text(a, row) != Text(b, row)) out.push_back(row.Name());
    return out;
}

}  // namespace qv
