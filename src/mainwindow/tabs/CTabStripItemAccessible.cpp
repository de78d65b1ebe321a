/*
 * Presents one tab or one painted button of a CTabBar to assistive technology, chosen by key_: a
 * key of 0 or more is a tab index, and a negative key is a button. Most queries check isValid
 * first. When the bar is gone, or the tab index has passed the tab count, the item gives empty
 * text and an empty rect, and state reports invalid instead of reading the bar. The only action is
 * press, which activates the tab or presses the button.
 */
#include "mainwindow/tabs/CTabStripItemAccessible.h"

#include "core/CTabLayout.h"
#include "mainwindow/tabs/CTabBar.h"

namespace qv {

void* CTabStripItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

// A tab stays valid only while its index is below the bar's count; closing tab 3 of 4 makes the
// item for key 3 invalid.
bool CTabStripItemAccessible::isValid() const { return bar_ && (!IsTab() || key_ < bar_->Count()); }

QWindow* CTabStripItemAccessible::window() const {
    return bar_ ? bar_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CTabStripItemAccessible::parent() const {
    return bar_ ? QAccessible::queryAccessibleInterface(bar_.data()) : nullptr;
}

QString CTabStripItemAccessible::text(QAccessible::Text t) const {
    if (!isValid() || t != QAccessible::Name) return {};
    return IsTab() ? bar_->Caption(key_) : CTabBar::ButtonName(key_);
}

QRect CTabStripItemAccessible::rect() const {
    if (!isValid()) return {};
    QRect r;
    if (IsTab()) {
        // The layout follows the tab count at the next layout pass; until then a new tab has
        // no place yet.
        const auto& tabs = bar_->Layout().tabs;
        if (static_cast<size_t>(key_) >= tabs.size()) return {};
        const CTabLayout::Slot& slot = tabs[static_cast<size_t>(key_)];
        if (slot.shown) r = QRect(slot.left, 0, slot.width, bar_->height());
    } else {
        r = bar_->ButtonRect(key_);
    }
    // Bar coordinates are turned into screen coordinates. A hidden slot or an empty button rect
    // gives an empty QRect, which state() reads as invisible.
    return r.isEmpty() ? QRect() : QRect(bar_->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::Role CTabStripItemAccessible::role() const {
    if (IsTab()) return QAccessible::PageTab;
    // The tab-list button opens a menu, so it reports ButtonMenu; every other button reports a
    // plain Button.
    return key_ == CTabLayout::kTabList ? QAccessible::ButtonMenu : QAccessible::Button;
}

QAccessible::State CTabStripItemAccessible::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    // Visibility comes from rect(), so a tab scrolled out of the strip or not yet laid out reports
    // invisible.
    s.invisible = rect().isEmpty();
    if (IsTab()) {
        s.selectable = true;
        s.selected = key_ == bar_->Active();
    }
    return s;
}

QStringList CTabStripItemAccessible::actionNames() const { return {pressAction()}; }

void CTabStripItemAccessible::doAction(const QString& actionName) {
    // An action name other than press is ignored, and so is a press on an invalid item.
    if (!isValid() || actionName != pressAction()) return;
    if (IsTab())
        bar_->Activate(key_);
    else
        bar_->PressButton(key_);
}

}  // namespace qv
