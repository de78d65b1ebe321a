/*
 * Keeps, per window name, a factory and an optional opener, creates the window the first time
 * Window or Open asks for it, and frees created windows newest first at Clear. entries_ holds each
 * name's state, order_ keeps first-registration order for Names, and created_ keeps creation order
 * for Clear. shutdown_ queues the steps that RunShutdownSteps runs. The window pointer is a
 * QPointer, so a window deleted elsewhere reads as null and is made again on the next request.
 */
#include "windows/WindowRegistry.h"

#include <algorithm>

namespace qv {

void WindowRegistry::Register(const std::string& name, Factory create, Opener open) {
    // Registering a name again keeps its first place in order_ and replaces its factory and
    // opener, but a window it has already created stays in place.
    if (entries_.find(name) == entries_.end()) order_.push_back(name);
    Entry& e = entries_[name];
    e.create = std::move(create);
    e.open = std::move(open);
}

bool WindowRegistry::Has(const std::string& name) const { return entries_.count(name) != 0; }

QWidget* WindowRegistry::Window(const std::string& name) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    Entry& e = it->second;
    if (!e.window && e.create) {
        QWidget* w = e.create();
        if (!w) return nullptr;
        if (w->objectName().isEmpty()) w->setObjectName(QString::fromStdString(name));
        e.window = w;
        // A recreated window's name moves to the end of created_, so Clear frees each name once,
        // newest first.
        created_.erase(std::remove(created_.begin(), created_.end(), name), created_.end());
        created_.push_back(name);
    }
    return e.window.data();
}

QWidget* WindowRegistry::Existing(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second.window.data();
}

bool WindowRegistry::Open(const std::string& name) {
    WindowArgs none;
    return Open(name, none);
}

bool WindowRegistry::Open(const std::string& name, WindowArgs& args) {
    QWidget* w = Window(name);
    if (!w) return false;
    const Opener& open = entries_[name].open;
    if (open) return open(*w, args);
    if (w->isMinimized()) w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
    return true;
}

void WindowRegistry::AtShutdown(std::function<void()> step) { shutdown_.push_back(std::move(step)); }

void WindowRegistry::RunShutdownSteps() {
    // The list is moved out before the loop, so a step may call AtShutdown safely; steps added
    // that way stay queued for a later call and are not run now.
    auto steps = std::move(shutdown_);
    shutdown_.clear();
    for (auto& step : steps) {
        if (step) step();
    }
}

void WindowRegistry::Clear() {
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
        auto e = entries_.find(*it);
        // Only windows made through this registry are freed; one already deleted elsewhere reads
        // as null and is skipped.
        if (e != entries_.end() && e->second.window) delete e->second.window.data();
    }
    created_.clear();
    entries_.clear();
    order_.clear();
    shutdown_.clear();
}

std::vector<std::string> WindowRegistry::Names() const { return order_; }

WindowRegistry& Windows() {
    static WindowRegistry registry;
    return registry;
}

}  // namespace qv
