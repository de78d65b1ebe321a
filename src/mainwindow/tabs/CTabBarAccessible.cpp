/*
 * Gives the tab strip an accessibility interface whose children are its tabs followed by its
 * painted buttons, each a CTabStripItemAccessible made on first request and registered with Qt's
 * accessibility cache. Children are keyed by a tab index (zero or above) or by a button's negative
 * hit value from kButtons. items_ maps each key to its registered id, so repeated queries return
 * the same interface, and the destructor unregisters them all. Child positions come from the bar's
 * current tab count, so a position names a tab or a button only for the count at the time of the
 * query.
 */
#include "mainwindow/tabs/CTabBarAccessible.h"

#include "mainwindow/tabs/CTabBar.h"
#include "mainwindow/tabs/CTabStripItemAccessible.h"

namespace qv {

CTabBarAccessible::CTabBarAccessible(CTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}

CTabBarAccessible::~CTabBarAccessible() {
    // Each id was registered by Item; deleting by id also removes the interface from Qt's cache.
    for (QAccessible::Id id : std::as_const(items_)) QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* CTabBarAccessible::Factory(const QString& className, QObject* object) {
    // Returning null for any other class lets Qt fall back to its other factories and built-in
    // interfaces.
    if (className != QLatin1String(CTabBar::staticMetaObject.className())) return nullptr;
    auto* bar = qobject_cast<CTabBar*>(object);
    return bar ? new CTabBarAccessible(bar) : nullptr;
}

CTabBar* CTabBarAccessible::Bar() const { return static_cast<CTabBar*>(widget()); }

QAccessibleInterface* CTabBarAccessible::Item(int key) const {
    // A cached id is reused only while Qt still holds its interface; otherwise a fresh item
    // replaces the stale entry.
    if (QAccessible::Id id = items_.value(key))
        if (QAccessibleInterface* known = QAccessible::accessibleInterface(id)) return known;
    auto* item = new CTabStripItemAccessible(Bar(), key);
    items_.insert(key, QAccessible::registerAccessibleInterface(item));
    return item;
}

// Tabs first, then the four strip buttons: 3 tabs give 7 children.
int CTabBarAccessible::childCount() const { return Bar()->Count() + static_cast<int>(std::size(kButtons)); }

QAccessibleInterface* CTabBarAccessible::child(int index) const {
    const int tabs = Bar()->Count();
    if (index < 0 || index >= childCount()) return nullptr;
    // With 3 tabs, index 4 maps to kButtons[1], the key -2.
    return Item(index < tabs ? index : kButtons[index - tabs]);
}

int CTabBarAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    // Only this strip's own items are looked at. Other interfaces name the strip as their parent
    // too (the tab bar's hidden scroll buttons are its child widgets): they are not items, and
    // reading one as an item read memory past its end.
    for (auto it = items_.cbegin(); it != items_.cend(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) != child) continue;
        const int key = it.key();
        // A tab key counts only while that tab still exists; a button's position is the tab count
        // plus its place in kButtons.
        if (key >= 0) return key < Bar()->Count() ? key : -1;
        for (int i = 0; i < static_cast<int>(std::size(kButtons)); ++i)
            if (kButtons[i] == key) return Bar()->Count() + i;
        return -1;
    }
    return -1;
}

QAccessibleInterface* CTabBarAccessible::childAt(int x, int y) const {
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface* c = child(i);
        // Invisible children are skipped, so a button the strip does not show is never the child
        // at a point.
        if (c && !c->state().invisible && c->rect().contains(x, y)) return c;
    }
    return nullptr;
}

QAccessibleInterface* CTabBarAccessible::focusChild() const {
    // Only the active tab can report focus, and only while the bar itself has it.
    return Bar()->hasFocus() && Bar()->Active() >= 0 ? child(Bar()->Active()) : nullptr;
}

}  // namespace qv
