/*
 * Refreshes tracked characters on two timers: the common timer starts a cycle, and the step timer
 * spaces the records within it. A cycle lists the logins of records with TimerEnabled, and then
 * Step and CycleDone walk that list one login at a time. Each refresh, in the cycle or from
 * RefreshOne and RefreshFromPanel, runs on a heap copy held in copies_ until its OnUpdate callback
 * fires. A non-empty positions_ is what marks a cycle as running.
 */
#include "model/CTrackedRefresh.h"

#include <functional>

#include "core/Cp1251.h"
#include "core/MessageBoxes.h"
#include "model/CBKUser.h"
#include "model/CBKUsers.h"
#include "model/ITrackedView.h"
#include "core/text/TextNumbers.h"
#include "core/text/TextSearch.h"

namespace qv {

namespace {

std::string U(const std::string& cp1251) { return Cp1251::ToUtf8(cp1251); }

// Takes the refreshed values into the tracked record, but keeps the tracking settings the
// record has now: the user may have edited them, or moved sections, while the download ran.
void TakeRefreshed(CBKUser& record, const CBKUser& copy)
{
    // The tracking settings are saved first because CopyFrom overwrites them with the copy's
    // values, which were taken when the download began.
    const int32_t section = record.Section;
    const int32_t timer = record.TimerEnabled;
    const auto notify = record.Notify;
    const int32_t minutes = record.TimerMinutes;
    record.CopyFrom(copy);
    record.Section = section;
    record.TimerEnabled = timer;
    record.Notify = notify;
    record.TimerMinutes = minutes;
}

}  // namespace

CTrackedRefresh::CTrackedRefresh(CBKUsers& users, ITrackedView& view, TimerFactory& timers,
                                 int& periodMinutes)
    : users_(users), view_(view), periodMinutes_(periodMinutes), common_(timers.CreateTimer()),
      step_(timers.CreateTimer())
{
    // The settings field is clamped and written back, so 0 minutes becomes 1 and 90 becomes 60,
    // and from here on it agrees with periodMs_.
    periodMs_ = ClampPeriod(static_cast<long long>(periodMinutes_) * 60000);
    periodMinutes_ = periodMs_ / 60000;
    common_->SetCallback([this] { RunCycle(); });
    step_->SetCallback([this] { Step(); });
}

CTrackedRefresh::~CTrackedRefresh()
{
    // Both timers are stopped so that neither callback, which captures this, can run after
    // destruction.
    common_->Stop();
    step_->Stop();
}

int CTrackedRefresh::ClampPeriod(long long ms)
{
    // Worked values: 0 ms gives 60000, 5400000 ms gives 3600000, and 300000 ms stays as it is.
    if (ms < 59969)
        return 60000;
    if (ms > 3600000)
        return 3600000;
    return static_cast<int>(ms);
}

std::string CTrackedRefresh::SetPeriodText(const std::string& text)
{
    int minutes = 0;
    // Text that is not a strict whole number after trimming leaves the period untouched; " 5 "
    // gives 300000 ms and returns "5".
    if (!TextNumbers::StrictInt(TextSearch::Trim(text), minutes))
        return {};
    periodMs_ = ClampPeriod(static_cast<long long>(minutes) * 60000);
    periodMinutes_ = periodMs_ / 60000;
    // Only a running common timer is restarted; during a cycle it is stopped, and the end of the
    // cycle starts it with the new periodMs_.
    if (common_->IsActive())
        common_->Start(periodMs_);
    return std::to_string(periodMinutes_);
}

void CTrackedRefresh::RunCycle()
{
    // One refresh at a time: a cycle under way finishes first.
    if (!positions_.empty())
        return;
    common_->Stop();
    step_->Stop();
    // Logins are kept rather than indices because records can be deleted or moved while the cycle
    // runs; Step and CycleDone look them up again.
    for (int i = 0; i < users_.Count(); ++i)
        if (users_.Item(i)->TimerEnabled > 0)
            positions_.push_back(users_.Item(i)->Login);
    if (positions_.empty()) {
        view_.HideProgress();
        return;
    }
    next_ = 0;
    total_ = positions_.size();
    view_.ShowProgress(static_cast<int>(total_));
    Step();
}

void CTrackedRefresh::Step()
{
    step_->Stop();
    // A record deleted since the cycle began is passed over.
    while (next_ < positions_.size() && !users_.Find(positions_[next_]))
        ++next_;
    if (next_ >= positions_.size()) {
        positions_.clear();
        view_.HideProgress();
        common_->Start(periodMs_);
        return;
    }
    const std::string login = positions_[next_];
    view_.SetStatus("Загрузка данных персонажа " + U(login));
    StartCopy(login, [this, login](CBKUser& copy) { CycleDone(copy, login); });
}

void CTrackedRefresh::CycleDone(CBKUser& copy, const std::string& login)
{
    // An empty Login on the copy marks a failed refresh, and the record is left as it was. The
    // index is looked up afresh because the record may have moved.
    if (!copy.Login.empty()) {
        const int index = users_.IndexOf(login);
        if (index >= 0) {
            TakeRefreshed(*users_.Item(index), copy);
            view_.RowChanged(index);
        }
        view_.RenderPanel();
        view_.SetStatus("Данные персонажа " + U(copy.Login) + " обновлены.");
    } else {
        view_.SetStatus("Данные персонажа не обнаружены.");
    }
    // The next login waits kStepMs on the step timer. After the last one, the cleared list ends
    // the cycle and the common period starts.
    ++next_;
    if (next_ < positions_.size()) {
        view_.SetProgress(static_cast<int>(next_));
        step_->Start(kStepMs);
    } else {
        positions_.clear();
        view_.HideProgress();
        common_->Start(periodMs_);
    }
}

void CTrackedRefresh::RefreshOne(const std::string& login)
{
    if (!users_.Find(login))
        return;
    view_.SetStatus("Загрузка данных персонажа " + U(login));
    StartCopy(login, [this, login](CBKUser& copy) {
        view_.SetStatus("Загрузка данных персонажа " + U(login) + " завершена.");
        if (!copy.Login.empty()) {
            // Looked up again because the record may have been deleted while the download ran.
            if (CBKUser* record = users_.Find(login))
                TakeRefreshed(*record, copy);
            view_.RenderList();
        }
        view_.RenderPanel();
        if (copy.Login.empty())
            ShowWarning("Не удаполучить информацию о персонаже.");
    });
}

void CTrackedRefresh::RefreshFromPanel(const std::string& login)
{
    if (!users_.Find(login))
        return;
    StartCopy(login, [this, login](CBKUser& copy) {
        // A failed panel refresh changes nothing and shows no status or warning.
        if (copy.Login.empty())
            return;
        if (CBKUser* record = users_.Find(login))
            TakeRefreshed(*record, copy);
        view_.RenderPanel();
    });
}

void CTrackedRefresh::StartCopy(const std::string& login, std::function<void(CBKUser&)> handler)
{
    const CBKUser* record = users_.Find(login);
    // Working on a copy means the tracked record changes only through the handler, after the
    // download has ended.
    auto copy = std::make_unique<CBKUser>();
    copy->CopyFrom(*record);
    CBKUser* raw = copy.get();
    // When this object is destroyed, alive_ goes with it, and a late OnUpdate sees the expired
    // weak pointer and touches no member.
    std::weak_ptr<char> alive = alive_;
    raw->OnUpdate = [this, alive, handler = std::move(handler)](CBKUser* c) {
        if (alive.expired())
            return;
        // The copy is freed after its handler, outside the call that runs it.
        std::unique_ptr<CBKUser> owned;
        for (auto it = copies_.begin(); it != copies_.end(); ++it) {
            if (it->get() == c) {
                owned = std::move(*it);
                copies_.erase(it);
                break;
            }
        }
        handler(*c);
        finished_.push_back(std::move(owned));
    };
    // Copies finished earlier are freed here, at the start of the next refresh, and not inside
    // their own callbacks.
    finished_.clear();
    copies_.push_back(std::move(copy));
    raw->StartRefresh();
}

}  // namespace qv
