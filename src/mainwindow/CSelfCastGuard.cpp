/*
 * Asks the player to confirm a request that would cast on their own character. Install registers
 * Check with the protocol library; Check runs on the library's threads and reads the name given by
 * SetCharacter under the mutex. When IsSelfCast matches, Check posts Ask to the main thread and
 * waits for the answer: a return of 0 lets the request go, 1 stops it. IsSelfCast matches a POST
 * to light.pl or dark.pl whose body holds "=" followed by the name in either of two encodings.
 */
#include "mainwindow/CSelfCastGuard.h"

#include <QApplication>
#include <QGuiApplication>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>

#include <vantwire.h>

#include "core/Log.h"
#include "qt/CMessageBoxes.h"
#include "qt/CQtMainThreadPoster.h"
#include "core/text/TextEscape.h"

namespace qv {

namespace {

std::mutex g_mutex;
std::string g_character;
std::atomic<bool> g_installed{false};

bool DefaultAsk() {
    // Without a screen nobody can answer: the cast does not go.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return false;
    return CMessageBoxes::Ask(nullptr, QuestionBoxText("Quovant III", "Попытка каста на самого себя!\nПродолжить?",
                                                       MessageBoxText::Icon::Information,
                                                       MessageBoxText::Buttons::OkCancel));
}

unsigned char Check(const char* method, const char* address, const char* body, int32_t bodySize) {
    // The name is copied under the lock, so SetCharacter on the main thread cannot change it
    // during the check.
    std::string name;
    {
        std::lock_guard lock(g_mutex);
        name = g_character;
    }
    // The body need not end in a NUL, so it is built from its size; a null body or a size of 0
    // gives an empty text, which never matches.
    const std::string text = body && bodySize > 0 ? std::string(body, static_cast<size_t>(bodySize)) : std::string();
    if (!CSelfCastGuard::IsSelfCast(method ? method : "", address ? address : "", text, name)) return 0;
    // The promise lives in a shared pointer, so the posted task can still set it after Check has
    // given up and returned.
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> result = answer->get_future();
    CQtMainThreadPoster::Instance().Post([answer] {
        bool go = false;
        try {
            // With no Ask set, or when Ask throws, the answer is false and the request is stopped.
            go = CSelfCastGuard::Ask ? CSelfCastGuard::Ask() : false;
        } catch (...) {
            LogSwallowed(LogCategory::Frame, "asking about a cast on oneself");
        }
        answer->set_value(go);
    });
    // The library stops on the main thread: a check still waiting then gives up.
    while (result.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
        if (!g_installed.load()) return 1;
    return result.get() ? 0 : 1;
}

}  // namespace

std::function<bool()> CSelfCastGuard::Ask = &DefaultAsk;

void CSelfCastGuard::Install() {
    g_installed = true;
    QV_SetRequestCheck(&Check);
}

void CSelfCastGuard::Uninstall() {
    QV_SetRequestCheck(nullptr);
    g_installed = false;
}

void CSelfCastGuard::SetCharacter(const std::string& name) {
    std::lock_guard lock(g_mutex);
    g_character = name;
}

// Form encoding: digits, letters and * - . _ stay as they are, a space becomes '+', and any other
// byte becomes %XX in upper-case hex. For example, "Ab c" gives "Ab+c".
std::string CSelfCastGuard::FormValue(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '*' || c == '-' ||
            c == '.' || c == '_') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool CSelfCastGuard::IsSelfCast(const std::string& method, const std::string& address, const std::string& body,
                                const std::string& characterName) {
    // Without a known character name, nothing is treated as a self-cast.
    if (method != "POST" || characterName.empty()) return false;
    if (address.find("/light.pl") == std::string::npos && address.find("/dark.pl") == std::string::npos) return false;
    // Only the text before the first NUL is searched.
    const std::string text = body.substr(0, body.find('\0'));
    if (text.empty()) return false;
    // Two encodings are tried, so the name matches whichever escaping the page used.
    return text.find("=" + TextEscape::EscapeUrl(characterName)) != std::string::npos ||
           text.find("=" + FormValue(characterName)) != std::string::npos;
}

}  // namespace qv
