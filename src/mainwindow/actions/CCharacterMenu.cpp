/*
 * Turns the CharacterMenu chosen by the chat handler into a Qt popup and carries out two character
 * commands that bypass the chat. Build turns each visible item into an action whose trigger calls
 * back into the given CChatHandler; an item with tag 0 whose caption matches a submenu in
 * PersonalMenuSpec becomes a submenu of duration actions. The battle analyser opens through
 * CActionCommands, and the trade lookup runs its scripts in the frame through a private
 * IScriptRunner adapter.
 */
#include "mainwindow/actions/CCharacterMenu.h"

#include <QAction>
#include <QMenu>

#include "chat/CChatHandler.h"
#include "core/Cp1251.h"
#include "core/TQV.h"
#include "windows/IFrame.h"
#include "mainwindow/actions/CActionCommands.h"
#include "qt/CQtMainThreadPoster.h"
#include "transfers/CTradeInfoLookup.h"
#include "transfers/IScriptRunner.h"

namespace qv {

namespace {

QString U(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }

class FrameScriptRunner : public IScriptRunner {
public:
    explicit FrameScriptRunner(IFrame& frame) : frame_(frame) {}
    void RunScript(const std::string& script) override { frame_.RunScript(script); }

private:
    IFrame& frame_;
};

// The duration items of a silence submenu, from the fixed character menu.
const std::vector<MenuItemSpec>* Durations(const std::string& caption) {
    for (const MenuItemSpec& m : PersonalMenuSpec())
        if (m.caption == caption && !m.submenu.empty()) return &m.submenu;
    return nullptr;
}

}  // namespace

CCharacterMenu::CCharacterMenu(IFrame& frame, CActionCommands& commands)
    : frame_(frame), commands_(commands), runner_(std::make_unique<FrameScriptRunner>(frame)) {}

// Defined here, where IScriptRunner is complete, because the header only forward-declares it and
// the unique_ptr's deleter needs the full type.
CCharacterMenu::~CCharacterMenu() = default;

QMenu* CCharacterMenu::Build(const CharacterMenu& menu, CChatHandler& chat, QWidget* parent) {
    auto* popup = new QMenu(parent);
    popup->setObjectName(QStringLiteral("PersonalMenu"));
    popup->setAttribute(Qt::WA_DeleteOnClose, true);
    for (const auto& item : menu.items) {
        if (!item.visible) continue;
        if (item.separator) {
            popup->addSeparator();
            continue;
        }
        // Only tag-0 items are checked against the fixed menu. A tag-0 item with no matching
        // submenu becomes a plain action that does nothing, because the trigger below ignores tags
        // of 0 or less.
        const std::vector<MenuItemSpec>* durations = item.tag == 0 ? Durations(item.caption) : nullptr;
        if (durations) {
            const bool forum = item.caption == "Форумка";
            QMenu* sub = popup->addMenu(U(item.caption));
            sub->setEnabled(item.enabled);
            for (const MenuItemSpec& d : *durations) {
                const int tag = d.tag;
                QAction* a = sub->addAction(U(d.caption));
                // The lambda holds chat by reference, so the chat handler must outlive the popup;
                // the popup is the connection's context, so the connection ends when the popup is
                // deleted on close.
                QObject::connect(a, &QAction::triggered, popup, [&chat, forum, tag] { chat.SilenceCommand(forum, tag); });
            }
            continue;
        }
        QAction* a = popup->addAction(U(item.caption));
        a->setEnabled(item.enabled);
        const int tag = item.tag;
        QObject::connect(a, &QAction::triggered, popup, [&chat, tag] {
            if (tag > 0) chat.MenuCommand(tag);
        });
    }
    return popup;
}

void CCharacterMenu::ShowBattleAnalyzer(const std::string& name1251) {
    WindowArgs args{{"login", Cp1251::ToUtf8(name1251)}};
    commands_.OpenWindow("TLogAnalyzerFrm", args);
}

void CCharacterMenu::StartTradeLookup(const std::string& name1251) {
    if (name1251.empty()) return;
    CTradeInfoLookup::Start(name1251, CQtMainThreadPoster::Instance(), *runner_);
}

}  // namespace qv
