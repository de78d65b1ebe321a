#pragma once
// The other nicknames of a character: fetches the short info of every nickname, one every
// 500 ms, tells the character-info page about each step in its "divMults" element, and at the
// end writes a report grouped by zodiac sign there. It keeps itself alive until it is done or
// its page is gone.

#include <memory>
#include <string>
#include <vector>

#include "core/Timer.h"
#include "model/CBKUser.h"

namespace qv {

class IScriptPage;

class CLoadMults : public std::enable_shared_from_this<CLoadMults> {
public:
    static constexpr int kStepMs = 500;

    // Starts the loader; the first nickname is asked for after one step. Nicknames are
    // Windows-1251 texts from the page.
    static std::shared_ptr<CLoadMults> Start(std::weak_ptr<IScriptPage> page,
                                             std::vector<std::string> nicknames,
                                             TimerFactory& timers);
    bool Finished() const { return finished_; }

    // The report over the nicknames and their records (nullptr = not found), in the page's
    // HTML (Windows-1251), with every game text escaped for HTML.
    static std::string ReportText(const std::vector<std::string>& nicknames,
                                  const std::vector<std::unique_ptr<CBKUser>>& records,
                                  const std::string& imageHost);
    // The script that writes html into the page's divMults element.
    static std::string DivScript(const std::string& assignment);
    // The sign name of a zodiac number (Windows-1251), "undef" outside 1 ... 12.
    static std::string ZodiacName(int zodiac);

private:
    CLoadMults(std::weak_ptr<IScriptPage> page, std::vector<std::string> nicknames,
               TimerFactory& timers);
    void Step();
    void Arrived(const std::string& text);
    void Free();

    std::weak_ptr<IScriptPage> page_;
    std::vector<std::string> nicknames_;
    std::vector<std::unique_ptr<CBKUser>> records_;
    std::unique_ptr<Timer> timer_;
    size_t index_ = 0;
    bool finished_ = false;
    std::shared_ptr<CLoadMults> self_;
};

}  // namespace qv
