// Chat handling throughput with the six example alert rules enabled: patterns kept compiled
// (with the JIT) against every pattern compiled again for every line, in one run.
//   qv_chat_bench [seconds per measurement, default 1.5]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "chat/CChatHandler.h"
#include "chat/CChatLog.h"
#include "chat/CFlashList.h"
#include "chat/CSilentChatHost.h"
#include "core/Cp1251.h"
#include "core/TMyRegistry.h"
#include "model/GameSession.h"

namespace {

using namespace qv;

// Counts the scripts the handler asks the host to run instead of running them; the rest of the
// host's behaviour comes from CSilentChatHost.
struct CountingHost : CSilentChatHost {
    std::size_t scripts = 0;
    void RunScript(const std::string&) override { ++scripts; }
};

// Builds the twelve test lines, with private messages, a link, a mail address, a coloured system
// line and plain talk, so that different rules and markup paths get work.
std::vector<std::string> Lines() {
    const char* utf8[] = {
        "<font class=date>12:34</font> [<SPAN>Боец12</SPAN>] private [Я] привет, как дела?",
        "<font class=date2>12:35</font> [<SPAN>Торговец</SPAN>] куплю бегемота, дорого!!!",
        "<font class=date>12:36</font> [<SPAN>Лекарь</SPAN>] кто нужен врач? лечу недорого",
        "<font class=date>12:37</font> [<SPAN>Гость</SPAN>] заходите на "
        "http://www.example.org/page?x=1 там всё написано",
        "<font class=date>12:38</font> [<SPAN>Я</SPAN>] private [Боец12] [ a, b ] держи",
        "<font class=date>12:39</font> <SPAN>Боец12</SPAN> <font color=red>Вы создали цепь "
        "исцеления для &quot;Боец12&quot;</font>",
        "<font class=date>12:40</font> [<SPAN>Кузнец</SPAN>] to [Маг] есть у кого найм на "
        "вечер? пишите в приват",
        "<font class=date>12:41</font> [<SPAN>Маг</SPAN>] кидайте заявки, начинаем хаот через "
        "пять минут, уровни любые",
        "<font class=date>12:42</font> [<SPAN>Воин</SPAN>] private [klan] сбор у ворот в 20:00",
        "<font class=date>12:43</font> [<SPAN>Писарь</SPAN>] почта для связи: mail@example.org",
        "<font class=date>12:44</font> [<SPAN>Странник</SPAN>] arenagame .com / inf.pl?login=x",
        "<font class=date>12:45</font> [<SPAN>Новичок</SPAN>] подскажите, где купить меч "
        "подешевле и как пройти в подземелье",
    };
    std::vector<std::string> out;
    // Each line is converted from UTF-8 with Cp1251::FromUtf8 once, here, so the timed loops
    // measure only the handler and never the conversion.
    for (const char* l : utf8) out.push_back(Cp1251::FromUtf8(l));
    return out;
}

// Sums lines and seconds over many slices. LinesPerSecond returns 0 when no time was added instead
// of dividing by zero; 120000 lines over 0.5 s give 240000.
struct Rate {
    std::size_t lines = 0;
    double seconds = 0;
    double LinesPerSecond() const { return seconds > 0 ? static_cast<double>(lines) / seconds : 0; }
};

// Runs whole passes over all lines until at least `seconds` have passed. The do-while always runs
// one pass, even for 0 seconds, and the last pass can overrun the limit. The clock is read once
// per pass, not once per line. The results are added to `into`, so repeated slices accumulate.
void Measure(CChatHandler& chat, const std::vector<std::string>& lines, double seconds,
             Rate& into) {
    using Clock = std::chrono::steady_clock;
    std::size_t n = 0, bytes = 0;
    const auto start = Clock::now();
    auto now = start;
    do {
        // Summing the output sizes makes each result used, so the calls cannot be optimised away;
        // a total of 0 means the handler produced nothing and is reported below.
        for (const std::string& l : lines) bytes += chat.ChatParse(l).size();
        n += lines.size();
        now = Clock::now();
    } while (std::chrono::duration<double>(now - start).count() < seconds);
    into.lines += n;
    // The elapsed time comes from the same `now` that ended the loop, so the counted lines and the
    // counted time cover exactly the same passes.
    into.seconds += std::chrono::duration<double>(now - start).count();
    if (bytes == 0) std::fprintf(stderr, "no output\n");
}

}  // namespace

int main(int argc, char** argv) {
    // atof gives 0 for text that is not a number; each Measure then still does one pass per slice.
    const double seconds = argc > 1 ? std::atof(argv[1]) : 1.5;
    const std::vector<std::string> lines = Lines();

    TMyRegistry settings("/nonexistent-chat-bench/", false);
    GameSession session;
    // This is the same name the private lines of Lines() carry, so those lines involve the
    // session's own character.
    session.characterName = Cp1251::FromUtf8("Я");
    settings.newOnPrivate = 1;
    settings.popup = 1;
    settings.HiliteKlanPrivate = true;
    settings.SaveChatLogs = false;

    // The handler is given `root`, a node of `doc`; doc lives to the end of main, as long as both
    // handlers.
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("base");
    pugi::xml_node qusers = root.append_child("qusers");
    for (const char* name : {"Злодей", "Спамер", "Флудер"}) {
        pugi::xml_node item = qusers.append_child("item");
        item.append_attribute("black") = "1";
        item.text().set(name);
    }

    // Every example rule is copied and switched on. The headline's "6" is fixed text, while the
    // rules themselves come from CFlashList::Examples().
    CFlashList rules;
    for (const auto& ex : CFlashList::Examples()) {
        FLASHITEM r = ex.rule;
        r.Enabled = true;
        rules.items.push_back(r);
    }
    CountingHost host;
    // `rules` is changed after this point, between calls, and the runs below depend on the handler
    // seeing those flag changes.
    CChatHandler chat(settings, session, host, rules, root, nullptr);

    // Same handling, same output, both ways.
    for (const std::string& l : lines) {
        // Each line is parsed with the patterns kept, then again with recompiling on, and the flag
        // is reset before the comparison. Any difference exits with 1 before anything is timed.
        std::string kept = chat.ChatParse(l);
        rules.recompileEachMessage = true;
        std::string fresh = chat.ChatParse(l);
        rules.recompileEachMessage = false;
        if (kept != fresh) {
            std::fprintf(stderr, "outputs differ for a line\n");
            return 1;
        }
    }

    // The two ways alternate in short slices, so that a change of load on the machine during
    // the run hits both alike.
    const int rounds = 10;
    // Each round runs per-line, then kept, then kept without the prefilter, and ends with both
    // flags back at kept and prefilter on. At the default 1.5 s each slice lasts 0.15 s, so each
    // way gets about 1.5 s over the ten rounds.
    Rate perLine, kept, keptNoPrefilter;
    for (int r = 0; r < rounds; ++r) {
        rules.recompileEachMessage = true;
        Measure(chat, lines, seconds / rounds, perLine);
        rules.recompileEachMessage = false;
        Measure(chat, lines, seconds / rounds, kept);
        rules.usePrefilter = false;
        Measure(chat, lines, seconds / rounds, keptNoPrefilter);
        rules.usePrefilter = true;
    }

    // The chat log on: every line also goes to today's file in a scratch folder.
    namespace fs = std::filesystem;
    // The folder is cleared before and after, so files from an earlier run neither count nor
    // remain. At the default the logged run lasts 0.5 s.
    const fs::path logDir = fs::temp_directory_path() / "qv_chat_bench_log";
    fs::remove_all(logDir);
    fs::create_directories(logDir);
    CChatLog log(logDir.string());
    // Set after `chat` was built; only the new handler `logged` is used from here on.
    settings.SaveChatLogs = true;
    CChatHandler logged(settings, session, host, rules, root, &log);
    Rate withLog;
    Measure(logged, lines, seconds / 3, withLog);
    fs::remove_all(logDir);

    int jitted = 0;
    // A rule with no compiled pattern counts as not jitted; each bool adds 0 or 1.
    for (auto& r : rules.items) jitted += rules.Compiled(r) && rules.Compiled(r)->Jitted();

    std::printf("chat handling, 6 example rules enabled, %zu distinct lines, JIT on %d of 6\n",
                lines.size(), jitted);
    std::printf("  patterns compiled per line : %12.0f lines/s\n", perLine.LinesPerSecond());
    std::printf("  patterns kept compiled     : %12.0f lines/s\n", kept.LinesPerSecond());
    std::printf("  kept, without the prefilter: %12.0f lines/s\n",
                keptNoPrefilter.LinesPerSecond());
    std::printf("  ratio kept / per line      : %12.1f x\n",
                kept.LinesPerSecond() / perLine.LinesPerSecond());
    std::printf("  kept, with the chat log on : %12.0f lines/s\n", withLog.LinesPerSecond());
    // Both conditions must hold: 50000 lines/s per line against 600000 kept gives 12x and passes.
    // The exit status is 0 either way; only differing outputs return 1.
    std::printf("  target: >= 10 x and > 100000 lines/s: %s\n",
                kept.LinesPerSecond() / perLine.LinesPerSecond() >= 10 &&
                        kept.LinesPerSecond() > 100000
                    ? "met"
                    : "NOT met");
    return 0;
}
