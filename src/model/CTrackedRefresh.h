#pragma once
// The refresh of the tracked characters: the periodic cycle (every record with TimerEnabled,
// one at a time, 500 ms apart, then the common period), the single refresh after a character
// is created, and the side panel's refresh of one login. Each refresh works on a temporary
// copy of the record and copies the refreshed fields back (CBKUser::CopyFrom).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Timer.h"

namespace qv {

class CBKUser;
class CBKUsers;
class ITrackedView;

class CTrackedRefresh {
public:
    static constexpr int kStepMs = 500;

    // periodMinutes is the settings field (whole minutes); it is clamped to 1 ... 60.
    CTrackedRefresh(CBKUsers& users, ITrackedView& view, TimerFactory& timers, int& periodMinutes);
    ~CTrackedRefresh();
    CTrackedRefresh(const CTrackedRefresh&) = delete;
    CTrackedRefresh& operator=(const CTrackedRefresh&) = delete;

    // Starts the cycle (the window runs it when it is made; the common timer runs it after).
    void RunCycle();
    // The period edit: a whole number of minutes, clamped; returns the text the edit shows
    // afterwards ("" when the text is not a whole number and nothing changed).
    std::string SetPeriodText(const std::string& text);
    int PeriodMs() const { return periodMs_; }

    // The single refresh of a created character (status texts, list, warning on failure).
    void RefreshOne(const std::string& login);
    // The side panel's refresh of one login.
    void RefreshFromPanel(const std::string& login);

    bool CycleRunning() const { return !positions_.empty(); }
    Timer& CommonTimer() { return *common_; }
    Timer& StepTimer() { return *step_; }

private:
    static int ClampPeriod(long long ms);
    void Step();
    void StartCopy(const std::string& login, std::function<void(CBKUser&)> handler);
    void CycleDone(CBKUser& copy, const std::string& login);

    CBKUsers& users_;
    ITrackedView& view_;
    int& periodMinutes_;
    int periodMs_ = 60000;
    std::unique_ptr<Timer> common_;
    std::unique_ptr<Timer> step_;
    std::vector<std::string> positions_;  // logins still to refresh in this cycle
    size_t next_ = 0;
    size_t total_ = 0;
    std::vector<std::unique_ptr<CBKUser>> copies_;    // refreshes under way
    std::vector<std::unique_ptr<CBKUser>> finished_;  // done, freed at the next start
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace qv
