#pragma once
// What assistive technology reads of the tab strip: a tab list whose children are the tabs
// (caption, the active one selected, press to activate) and then the strip's own painted
// buttons: scroll left, scroll right, new tab and the tab list, each named by its hint and
// invisible while the strip does not show it.

#include <QAccessibleWidget>
#include <QHash>

namespace qv {

class CTabBar;

class CTabBarAccessible : public QAccessibleWidget {
public:
    explicit CTabBarAccessible(CTabBar* bar);
    ~CTabBarAccessible() override;

    // Installed once by the tab strip: makes this the strip's interface.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);
    // The buttons in the order they follow the tabs.
    static constexpr int kButtons[] = {-3, -2, -4, -5};

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    CTabBar* Bar() const;
    // key: a tab index, or a button's hit value.
    QAccessibleInterface* Item(int key) const;

    mutable QHash<int, QAccessible::Id> items_;
};

}  // namespace qv
