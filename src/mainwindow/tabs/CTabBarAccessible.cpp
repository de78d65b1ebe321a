#include "mainwindow/tabs/CTabBarAccessible.h"

#include "mainwindow/tabs/CTabBar.h"
#include "mainwindow/tabs/CTabStripItemAccessible.h"

namespace qv {

CTabBarAccessible::CTabBarAccessible(CTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}

CTabBarAccessible::~CTabBarAccessible() {
    for (QAccessible::Id id : std::as_const(items_)) QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* CTabBarAccessible::Factory(const QString& className, QObject* object) {
    if (className != QLatin1String(CTabBar::staticMetaObject.className())) return nullptr;
    auto* bar = qobject_cast<CTabBar*>(object);
    return bar ? new CTabBarAccessible(bar) : nullptr;
}

CTabBar* CTabBarAccessible::Bar() const { return static_cast<CTabBar*>(widget()); }

QAccessibleInterface* CTabBarAccessible::Item(int key) const {
    if (QAccessible::Id id = items_.value(key)) return QAccessible::accessibleInterface(id);
    auto* item = new CTabStripItemAccessible(Bar(), key);
    items_.insert(key, QAccessible::registerAccessibleInterface(item));
    return item;
}

int CTabBarAccessible::childCount() const { return Bar()->Count() + static_cast<int>(std::size(kButtons)); }

QAccessibleInterface* CTabBarAccessible::child(int index) const {
    const int tabs = Bar()->Count();
    if (index < 0 || index >= childCount()) return nullptr;
    return Item(index < tabs ? index : kButtons[index - tabs]);
}

int CTabBarAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child || child->parent() != this) return -1;
    const auto* item = static_cast<const CTabStripItemAccessible*>(child);
    if (item->IsTab()) return item->Key() < Bar()->Count() ? item->Key() : -1;
    for (int i = 0; i < static_cast<int>(std::size(kButtons)); ++i)
        if (kButtons[i] == item->Key()) return Bar()->Count() + i;
    return -1;
}

QAccessibleInterface* CTabBarAccessible::childAt(int x, int y) const {
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface* c = child(i);
        if (c && !c->state().invisible && c->rect().contains(x, y)) return c;
    }
    return nullptr;
}

QAccessibleInterface* CTabBarAccessible::focusChild() const {
    return Bar()->hasFocus() && Bar()->Active() >= 0 ? child(Bar()->Active()) : nullptr;
}

}  // namespace qv
