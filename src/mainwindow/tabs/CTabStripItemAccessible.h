/*
 * Declares the accessible item as one object that implements both the base accessible interface
 * and the action interface. It keeps only a guarded pointer to its bar and a key. It has no
 * children, no QObject of its own and no editable text, so every answer is read live from the bar
 * when asked.
 */
#pragma once
// One child of the tab strip for assistive technology: a tab (key = its index) or one of the
// strip's painted buttons (key = its hit value, CTabLayout::kScrollRight ... kTabList).

#include <QAccessibleInterface>
#include <QPointer>

namespace qv {

class CTabBar;

class CTabStripItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CTabStripItemAccessible(CTabBar* bar, int key) : bar_(bar), key_(key) {}

    // Tabs and buttons share one key space, split at 0.
    bool IsTab() const { return key_ >= 0; }
    int Key() const { return key_; }

    void* interface_cast(QAccessible::InterfaceType type) override;
    bool isValid() const override;
    // Items are not QObjects, so there is no object to return.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    // Names come from the bar, so setting text is ignored.
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The QPointer turns null when the bar is deleted, which makes isValid false for every item of
    // that bar.
    QPointer<CTabBar> bar_;
    int key_;
};

}  // namespace qv
