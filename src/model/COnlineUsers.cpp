/*
 * Holds the program's one online list behind a mutex, fills it from the chat page's block of
 * calls, and renders it back. ParseCalls replaces the list and, when sorting is on, renders
 * through RenderLocked. RenderLocked sorts the list in place, writes the filter banner and the
 * calls that pass the filter, and rebuilds the quoted names list from every entry. The getters
 * return copies taken under the lock.
 */
#include "model/COnlineUsers.h"

#include "core/TMyRegistry.h"
#include "model/COnlineCalls.h"
#include "pages/PageRewriters.h"

namespace qv {

std::shared_ptr<COnlineUsers> ProgramOnlineUsers() {
    // A function-local static is built once, at the first call, with thread-safe initialisation;
    // every caller shares the same object.
    static const std::shared_ptr<COnlineUsers> online = std::make_shared<COnlineUsers>();
    return online;
}

void InstallProgramOnlineList() {
    // The lambda holds its own shared_ptr, which keeps the list alive for as long as the parser
    // stays installed.
    SetOnlineBlockParser([online = ProgramOnlineUsers()](const std::string& block) { return online->ParseCalls(block); });
}

COnlineUsers::COnlineUsers() { list_.reserve(100); }

std::string COnlineUsers::ParseCalls(std::string_view block) {
    std::lock_guard lock(mutex_);
    list_.clear();
    // With sorting off, NamesList stays empty after a parse until RenderCalls runs.
    namesList_.clear();
    COnlineCalls::ParseBlock(block, list_);
    if (sortEnabled_) return RenderLocked();
    return std::string(block);
}

std::string COnlineUsers::RenderCalls() {
    std::lock_guard lock(mutex_);
    return RenderLocked();
}

std::string COnlineUsers::RenderLocked() {
    static const std::string kFilterOn =
        "top.frames['activeusers'].spisok = '<font size=\"-2\"><b>Фильтр включен</b></font><br />';\n";
    std::string out;
    if (filter_.FilterEnabled) out += kFilterOn;

    // Sorting reorders list_ itself, so Entry and Entries later see the sorted order.
    COnlineOrder::Sort(list_, rules_);

    namesList_.clear();
    out.reserve(out.size() + list_.size() * 120);
    namesList_.reserve(list_.size() * 14);
    for (const ONLINEPERS& e : list_) {
        // The names list takes every entry, including those the filter hides from the output.
        if (COnlineFilter::PassesFilter(e, filter_)) COnlineCalls::AppendEntry(out, e);
        if (!namesList_.empty()) namesList_ += ',';
        namesList_ += '"';
        namesList_ += e.Login;
        namesList_ += '"';
    }
    return out;
}

std::size_t COnlineUsers::Count() const {
    std::lock_guard lock(mutex_);
    return list_.size();
}

std::optional<ONLINEPERS> COnlineUsers::Entry(std::size_t index) const {
    std::lock_guard lock(mutex_);
    if (index >= list_.size()) return std::nullopt;
    return list_[index];
}

std::vector<ONLINEPERS> COnlineUsers::Entries() const {
    std::lock_guard lock(mutex_);
    return list_;
}

std::string COnlineUsers::NamesList() const {
    std::lock_guard lock(mutex_);
    return namesList_;
}

void COnlineUsers::SetFilter(const OnlineFilter& filter) {
    std::lock_guard lock(mutex_);
    filter_ = filter;
}

OnlineFilter COnlineUsers::Filter() const {
    std::lock_guard lock(mutex_);
    return filter_;
}

void COnlineUsers::SetSortEnabled(bool on) {
    std::lock_guard lock(mutex_);
    sortEnabled_ = on;
}

bool COnlineUsers::SortEnabled() const {
    std::lock_guard lock(mutex_);
    return sortEnabled_;
}

void COnlineUsers::SetSortRules(std::vector<OnlineSortRule> rules) {
    std::lock_guard lock(mutex_);
    rules_ = std::move(rules);
}

void COnlineUsers::ReloadSettings(const TMyRegistry& settings, pugi::xml_node usersRoot) {
    std::vector<OnlineSortRule> rules;
    // The settings element is read before the lock is taken. With no users document the rules end
    // up empty, and Sort leaves the list in parse order.
    if (usersRoot) rules = COnlineOrder::RulesFromNode(usersRoot.child("settings").child("OnlineList"));
    std::lock_guard lock(mutex_);
    sortEnabled_ = settings.sortEnabled;
    rules_ = std::move(rules);
}

}  // namespace qv
