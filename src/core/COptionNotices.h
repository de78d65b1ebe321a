#pragma once
// Change notices per option: a part of the program subscribes to the options it uses (by their
// "section/key" names) and hears only when one of them changes. The settings object owns one;
// setting a value through the option table, or the settings dialog putting its copy back,
// notifies the subscribers of each option whose value differs.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class COptionNotices {
public:
    using Callback = std::function<void(const std::string& name)>;

    // Ends the subscription when destroyed (or when Reset): keep it as long as the subscriber
    // lives.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&&) noexcept = default;
        Subscription& operator=(Subscription&&) noexcept = default;
        ~Subscription() { Reset(); }
        void Reset();

    private:
        friend class COptionNotices;
        std::weak_ptr<std::map<int, std::pair<std::vector<std::string>, Callback>>> table_;
        int id_ = 0;
    };

    COptionNotices();

    // callback runs (on the caller's thread) once per Notify of any of the names.
    [[nodiscard]] Subscription Subscribe(std::vector<std::string> names, Callback callback);
    // The subscribers of name, in the order they subscribed.
    void Notify(const std::string& name) const;
    // Each changed name once; a subscriber of several of them hears each.
    void Notify(const std::vector<std::string>& names) const;
    bool HasSubscribers(const std::string& name) const;

private:
    std::shared_ptr<std::map<int, std::pair<std::vector<std::string>, Callback>>> table_;
    int next_ = 1;
};

}  // namespace qv
