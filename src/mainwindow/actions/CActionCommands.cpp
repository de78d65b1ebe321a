/*
 * Carries out the main window's menu and tool bar commands, one method each. They reach the frame
 * through IFrame, the tabs through IBrowsingArea, and use the login, chat, settings and session
 * they are given. Dialogs are opened by name from the window registry with a WindowArgs map that
 * goes both ways: the caller fills in keys, and the window may write answers back (character,
 * script, zoom), which the caller reads only when the open succeeded. Messages go through Info.
 * State kept between calls: the find bar made on first use, the help tab and the last script
 * typed.
 */
#include "mainwindow/actions/CActionCommands.h"
#include "core/CAccountStore.h"
#include "mainwindow/actions/CHelpPage.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdio>

#include "browser/CInterception.h"
#include "browser/TWBrowser.h"
#include "chat/CChatHandler.h"
#include "core/CLocalizer.h"
#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/CLoginHandler.h"
#include "mainwindow/IBrowsingArea.h"
#include "mainwindow/actions/CFindBar.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/actions/CMainMenus.h"
#include "mainwindow/tabs/CTabBar.h"
#include "model/GameSession.h"
#include "model/ScriptText.h"
#include "pages/KeyboardLayout.h"
#include "qt/CMessageBoxes.h"
#include "windows/IFrame.h"
#include "windows/game/TToolBarCustomize.h"

namespace qv {

namespace {

const char* const kTitle = "Quovant III";

QString U(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }
std::string To1251(const QString& s) { return Cp1251::FromUtf8(s.toUtf8().toStdString()); }

}  // namespace

CActionCommands::CActionCommands(IFrame& frame, IBrowsingArea& area, CLoginHandler& login,
                                 std::function<CChatHandler*()> chat, TMyRegistry& settings,
                                 const GameSession& session, TQV& data, CMainActions& actions)
    : QObject(&actions), frame_(frame), area_(area), login_(login), chat_(std::move(chat)), settings_(settings),
      session_(session), data_(data), actions_(actions) {}

void CActionCommands::Info(const QString& text) {
    // Not modal to the event loop: a message must not stall the frame (or a test) behind it.
    CMessageBoxes::Open(frame_.FrameWidget(), NoticeBoxText(kTitle, text.toStdString(), MessageBoxText::Icon::Information),
                        "actionMessage");
    // The text is also kept on the actions object, where it can be read after the box is gone.
    actions_.lastMessage = text;
}

bool CActionCommands::OpenWindow(const std::string& name) {
    WindowArgs args;
    return OpenWindow(name, args);
}

// A name not in the registry gives a message and false, so callers act on args only when the
// window really opened.
bool CActionCommands::OpenWindow(const std::string& name, WindowArgs& args) {
    if (!Windows().Has(name)) {
        Info(QStringLiteral("Окно «%1» недоступно в этой версии программы.").arg(U(name)));
        return false;
    }
    return Windows().Open(name, args);
}

std::string CActionCommands::RandomFraction() {
    char text[32];
    // The random number scaled by 32767 with ten decimals: 16383 gives "0.4999847407", which fits
    // the 32-byte buffer.
    std::snprintf(text, sizeof text, "%.10f", settings_.NextRandom() / 32767.0);
    return text;
}

// Reports the battle's attack and defend counts to the program before starting the attack.
const char* CActionCommands::AutoAttackScript() {
    return "external.SetAutoAttacks(top.Battle.oBattle.arrAttack.length,top.Battle.oBattle.arrDefend.length);"
           "top.Battle.oBattle.Attack();";
}

void CActionCommands::Bank() {
    area_.OpenInNewWindow(U("http://" + Hosts().capitalCityHost + "/bank.pl?history=1"));
}

void CActionCommands::Login() {
    // Logs in with the account marked active in the users document.
    login_.LoginWithAccount(CAccountStore(data_.usersDocument).Active());
}

void CActionCommands::BlackList() {
    // The list window in its "black" mode, with language texts 522 and 523 as caption and label,
    // and no name filled in.
    WindowArgs args{{"mode", "black"}, {"caption", LangText(522)}, {"label", LangText(523)}, {"name", ""}};
    OpenWindow("TListForm", args);
}

void CActionCommands::SavePage() {
    // The engine's own save: the page with its pictures and styles beside it.
    TWBrowser* b = frame_.ActiveBrowser();
    if (!b) return;
    // The page title becomes the file name ("page" when there is none), with every character that
    // file names forbid turned into "_". For example, "a/b:c" becomes "a_b_c.html".
    QString name = b->LocationName().isEmpty() ? QStringLiteral("page") : b->LocationName();
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    const QString path = QFileDialog::getSaveFileName(frame_.FrameWidget(), QStringLiteral("Сохранить"), name + ".html",
                                                      QStringLiteral("Веб-страница (*.html *.htm);;"
                                                                     "Веб-архив (*.mhtml)"));
    // A cancelled dialog returns an empty path, and nothing is saved.
    if (path.isEmpty()) return;
    b->SavePage(path);
}

void CActionCommands::FindByNick() {
    WindowArgs args{{"left", "100"}, {"top", "60"}};
    // The window hands back the chosen character in args; only a non-empty one goes to the private
    // line.
    if (OpenWindow("TFightersFrm", args) && !args["character"].empty()) frame_.AddToPrivate(args["character"]);
}

void CActionCommands::TrackedCharacters() {
    WindowArgs args;
    if (OpenWindow("TPersonFrm", args) && !args["character"].empty()) frame_.AddToPrivate(args["character"]);
}

void CActionCommands::CustomizeToolBar() {
    QToolBar* bar = actions_.ToolBar();
    if (!bar) return;
    auto* dialog = Windows().As<TToolBarCustomize>("TToolBarCustomize");
    if (!dialog) {
        Info(QStringLiteral("Окно «TToolBarCustomize» недоступно в этой версии программы."));
        return;
    }
    // The bar is not shown for the dialog: an empty bar would be an empty strip; the rule
    // applied afterwards shows it once it has a button.
    QStringList menuOrder;
    if (QMenuBar* menus = actions_.Menus().MenuBar())
        for (QAction* m : menus->actions()) menuOrder << QString(m->text()).remove('&');
    dialog->SetActions(actions_.Actions(), bar, menuOrder);
    dialog->exec();
    // Runs after the modal dialog returns, so the rule sees the buttons as edited.
    actions_.ApplyToolBarRule();
}

void CActionCommands::DropAll() {
    // sd4 is escaped because it is put inside a quoted script string.
    frame_.RunScript("top.QV.loadPage('/main.pl?setdown=all&sd4=" + JsEscape(session_.sd4) + "');");
}

void CActionCommands::Calculator() {
    // The desktop's calculator, whichever is installed.
    for (const char* program : {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk",
                                "speedcrunch", "xcalc"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
        // The first calculator found that also starts wins. One that is found but fails to start
        // lets the loop try the next.
        if (!path.isEmpty() && QProcess::startDetached(path, {})) return;
    }
    Info(QStringLiteral("Калькулятор не найден. Установите программу-калькулятор "
                        "(например, gnome-calculator или kcalc)."));
}

void CActionCommands::ViewSource() {
    TWBrowser* b = frame_.ActiveBrowser();
    if (!b) return;
    const QString address = b->LocationAddress();
    // A tab with no address does nothing.
    if (!address.isEmpty()) area_.OpenInNewWindow(QStringLiteral("view-source:") + address);
}

void CActionCommands::Find() {
    // Made once and reused. The browser is looked up at each use, so the bar follows tab switches.
    // When the frame widget is not a QMainWindow, the bar is never docked.
    if (!findBar_) {
        auto* window = qobject_cast<QMainWindow*>(frame_.FrameWidget());
        findBar_ = new CFindBar(window, [this] { return frame_.ActiveBrowser(); });
        if (window) window->addToolBar(Qt::BottomToolBarArea, findBar_);
    }
    findBar_->Open();
}

void CActionCommands::AskAddress(int mode) {
    bool ok = false;
    const QString address = QInputDialog::getText(frame_.FrameWidget(), U(LangText(520)), U(LangText(521)), QLineEdit::Normal,
                                                  QString(), &ok);
    // Cancel and an empty answer do nothing. The address goes to the frame in cp1251 with the mode
    // unchanged.
    if (ok && !address.isEmpty()) frame_.OpenAddress(To1251(address), mode);
}

void CActionCommands::ScriptWindow() {
    // The dialog opens with the last script. The edited script comes back in args, is kept even
    // when no tab is active, and then runs in the active tab.
    WindowArgs args{{"script", lastScript_.toUtf8().toStdString()}};
    if (!OpenWindow("TJSRuner", args)) return;
    lastScript_ = U(args["script"]);
    TWBrowser* b = frame_.ActiveBrowser();
    if (b) b->ExecScript(lastScript_);
}

void CActionCommands::EditTemplates() {
    WindowArgs args;
    OpenWindow("TZShablon", args);
    // Rebuilt whether or not the window opened.
    actions_.RebuildTemplateItems();
}

void CActionCommands::Help() {
    // The player asked for it: the help comes to the front whatever the tab setting says. An
    // open help tab is shown again rather than a second one opened.
    CTabBar* tabs = area_.Tabs();
    TWBrowser* help = helpTab_.data();
    // Index 0 is excluded; helpTab_ empties by itself once that browser is destroyed, which sends
    // control to the branch that opens a new tab.
    if (help && tabs && tabs->IndexOf(help) > 0) {
        // The player went elsewhere in that tab: the help comes back into it.
        const QString address = help->LocationAddress();
        // An empty address (still loading) is left alone; only another page brings the help back.
        if (!address.isEmpty() && !address.contains(QString::fromLatin1(CHelpPage::PageName())))
            help->Navigate(QString::fromLatin1(CHelpPage::Address()));
    } else {
        // A tab of its own in either layout (an address alone would follow the Z-window's
        // "same window" rule and replace the page the player had there).
        help = area_.OpenInNewWindow(QString());
        if (help) help->Navigate(QString::fromLatin1(CHelpPage::Address()));
        helpTab_ = help;
    }
    if (tabs && help && tabs->IndexOf(help) >= 0) tabs->Activate(tabs->IndexOf(help));
    // In the Z-window layout the help tab lives in the Z-window, which may be hidden.
    if (QWidget* window = help ? help->window() : nullptr; window && window != frame_.FrameWidget()) {
        if (window->isMinimized()) window->showNormal();
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void CActionCommands::RestoreWindow() {
    // "Восстановить": back from the tray or the task bar, and out of the maximised state.
    frame_.RestoreApp();
    QWidget* window = frame_.FrameWidget();
    // The frame only leaves the maximised or full-screen state when it is visible after
    // RestoreApp.
    if (window && window->isVisible() && (window->isMaximized() || window->isFullScreen())) window->showNormal();
}

void CActionCommands::News() { area_.OpenInNewWindow(U("http://" + Hosts().siteHost)); }

void CActionCommands::EngineSettings() {
    // The browser engine's options are the program's own: the settings dialog's engine page.
    WindowArgs args{{"page", "7"}};  // "Настройки интернета"
    OpenWindow("TMainSettings", args);
}

void CActionCommands::EditAccounts() {
    WindowArgs args{{"page", "1"}};
    OpenWindow("TMainSettings", args);
}

// The typed text is converted to cp1251 and sent after the command prefix; an empty answer
// confirmed with OK is sent as the bare command. Nothing is sent when chat_ is unset or returns
// nullptr.
void CActionCommands::ChatCommand(const QString& prompt, const char* command) {
    bool ok = false;
    const QString answer = QInputDialog::getText(frame_.FrameWidget(), QStringLiteral("Команда чата"), prompt, QLineEdit::Normal,
                                                 QString(), &ok);
    CChatHandler* chat = chat_ ? chat_() : nullptr;
    if (ok && chat) chat->SendChatMessage(command + To1251(answer), false);
}

void CActionCommands::AddFavourite() {
    TWBrowser* b = frame_.ActiveBrowser();
    if (!b) return;
    // The active page's address and title go to the favourites window as UTF-8.
    WindowArgs args{{"add", b->LocationAddress().toUtf8().toStdString()},
                    {"title", b->LocationName().toUtf8().toStdString()}};
    OpenWindow("TLinksFrm", args);
}

void CActionCommands::FixLayout() {
    TWBrowser* b = frame_.MainBrowser();
    if (!b) return;
    QPointer<CActionCommands> self(this);
    // Reads the chat input line in the game's bottom frame; the script returns '' when the frame
    // or field is missing. The answer arrives later, so the QPointer stops the callback if this
    // object is gone by then. An empty line is left as it is; otherwise the converted text is
    // written back, escaped for the quoted string.
    b->EvalScript(
        QStringLiteral("(function(){try{return top.frames['bottom'].document.F1.text.value;}catch(e){return '';}})()"),
        [self](const QVariant& value) {
            const std::string line = To1251(value.toString());
            if (!self || line.empty()) return;
            self->frame_.RunScript("top.frames[\"bottom\"].document.F1.text.value='" +
                             JsEscape(KeyboardLayout::FixKeyboardLayout(line)) + "';");
        });
}

void CActionCommands::CopyCookies() {
    // Through the program: the page's cookies are read by script and put on the desktop's
    // clipboard (pages have no clipboard access of their own here).
    TWBrowser* b = frame_.MainBrowser();
    if (!b) return;
    // The callback captures nothing from this object, so it can run after this object is gone.
    b->EvalScript(QStringLiteral("document.cookie"), [](const QVariant& value) {
        QApplication::clipboard()->setText(value.toString());
    });
}

void CActionCommands::ClearInternetCache() {
    // The wait cursor covers the clearing, which runs before the call returns; the result text is
    // then shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString text = CInterception::ClearBrowserCache();
    QApplication::restoreOverrideCursor();
    Info(text);
}

void CActionCommands::ClearGameCookies() { Info(CInterception::ClearGameCookies()); }

void CActionCommands::ClearImageCache() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString text = CInterception::ClearImageCacheFolder(QString::fromStdString(settings_.cacheDir));
    QApplication::restoreOverrideCursor();
    Info(text);
}

void CActionCommands::CustomZoom() {
    WindowArgs args{{"zoom", std::to_string(settings_.zoom)}};
    if (!OpenWindow("TCustomZoomFrm", args)) return;
    // The window opens at the current zoom. atoi gives 0 for text that is not a number, so such
    // text, like zero or a negative value, leaves the zoom unchanged.
    const int percent = std::atoi(args["zoom"].c_str());
    if (percent > 0) frame_.SetZoom(percent);
}

}  // namespace qv
