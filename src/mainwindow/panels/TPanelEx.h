#pragma once
// The side panel that drops over the browser: the program's links (folders and addresses) or
// the game forums, under a caption, on a light gradient. A click on an entry hands its address
// to the owner. A press of the left button outside the panel closes it, from the second check
// (every 200 ms) after it opened.

#include <QFrame>
#include <functional>
#include <memory>
#include <pugixml.hpp>

#include "core/CForumStore.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

class Timer;
class TimerFactory;

class TPanelEx : public QFrame {
    Q_OBJECT
public:
    static constexpr int kCheckMs = 200;

    // timers: nullptr = the Qt main-thread timers.
    TPanelEx(const QString& caption, QWidget* parent, TimerFactory* timers = nullptr);
    ~TPanelEx() override;

    // Links: `links` children, folders (IsFolder true) with their children below them.
    void FillLinks(pugi::xml_node links);
    // Forums: one entry per `forums` child, the forum page of its number.
    void FillForums(const std::vector<CForumStore::Forum>& forums, const std::string& forumHost);
    void ShowAt(int top, int height);
    QTreeWidget* Tree() const { return tree_; }
    bool Armed() const { return armed_; }
    // The address of a chosen entry (UTF-8 as stored).
    std::function<void(const QString& address)> OnOpen;

    // A left-button press somewhere in the program (the application's event filter calls it).
    void NotePress() { pressed_ = true; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Check();
    void AddLinks(pugi::xml_node from, QTreeWidgetItem* parent);

    QString caption_;
    QTreeWidget* tree_ = nullptr;
    std::unique_ptr<Timer> timer_;
    bool armed_ = false;
    bool pressed_ = false;
};

}  // namespace qv
