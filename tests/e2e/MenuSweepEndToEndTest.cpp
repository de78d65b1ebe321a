// Every entry of the main menu against the demo site, as a new player tries them on a first
// evening: each is opened once and no tab or frame shows an error page afterwards. Before the
// sweep, the pieces the entries act on: a page's question in the client's own dialog, the cast
// dialog for a healing scroll, the pet's food, and F3 and the battle thaw in a training fight.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWebEnginePage>
#include <QtTest>
#include <set>

#include "browser/CPageDialog.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "core/Cp1251.h"
#include "core/TMyRegistry.h"
#include "mainwindow/CProgram.h"
#include "mainwindow/TMainFrm.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/actions/CMainMenus.h"
#include "mainwindow/tabs/CTabBar.h"
#include "windows/WindowRegistry.h"
#include "windows/game/TMagLogin.h"

using namespace qv;

#include "e2e/E2eSupport.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"

using namespace qv::e2e;

namespace {
// A light moderator of the demo, so that the moderator menu is swept too.
const QString kLogin = QStringLiteral("Модератор Лис");

// What the demo site and the engine show instead of a page: the site's plain error answers
// and the engine's own error page.
const char kErrorScan[] = R"((function(){
  var bad=[];
  var marks=['Not found','Forbidden','Missing page','Unknown host','Method not allowed'];
  function scan(w,where){
    var href='';
    try{href=w.location.href;}catch(e){bad.push(where+': unreadable frame');return;}
    if(href.indexOf('chrome-error:')==0){bad.push(where+': engine error page');return;}
    var t='';try{t=w.document.body?w.document.body.innerText:'';}catch(e){}
    for(var i=0;i<marks.length;i++)if(t.indexOf(marks[i])>=0)bad.push(where+' '+href+': '+marks[i]);
    for(var j=0;j<w.frames.length;j++)scan(w.frames[j],where+'/'+j);
  }
  scan(window,'top');return bad.join('; ');})())";

const char kAllLoaded[] = R"((function(){
  function done(w){try{if(w.document.readyState!='complete')return false;}catch(e){return true;}
    for(var j=0;j<w.frames.length;j++)if(!done(w.frames[j]))return false;return true;}
  return done(window);})())";
}  // namespace

class MenuSweepEndToEndTest : public QObject {
    Q_OBJECT

    ClientFixture client_{"e2e-sweep"};
    QTimer modalCloser_;
    QStringList modalsClosed_;

    TMainFrm* Main() const { return client_.Main(); }
    QWebEnginePage* MainPage() const { return client_.MainPage(); }
    CMainActions& Actions() const { return *Main()->MainActions(); }
    QString MainFrame(const QString& body) const {
        return Eval(MainPage(), QStringLiteral("(function(){try{var d=top.frames['main'].document;%1}catch(e){return '';}})()").arg(body))
            .toString();
    }
    bool WaitMainFrame(const QString& part) {
        return QTest::qWaitFor([&] { return MainFrame(QStringLiteral("return d.location.href;")).contains(part); }, kPageWait);
    }
    bool InGame() const { return Eval(MainPage(), QStringLiteral("top.frames.length")).toInt() >= 5; }
    void LoadInMainFrame(const QString& path) {
        Eval(MainPage(), QStringLiteral("top.frames['main'].location.href='%1';true").arg(path));
    }
    // Loads a page into the main frame and waits until that new page has loaded.
    bool OpenInMainFrame(const QString& path) {
        Eval(MainPage(), QStringLiteral("top.frames['main'].qvOld=1;top.frames['main'].location.href='%1';true").arg(path));
        return QTest::qWaitFor([&] {
            return Eval(MainPage(), QStringLiteral("(function(){try{var w=top.frames['main'];return !w.qvOld&&w.document.readyState=='complete';}"
                                                   "catch(e){return false;}})()")).toBool();
        }, kPageWait);
    }
    QMenu* Menu(const char* path) const { return Actions().Menus().Menu(QString::fromUtf8(path)); }

    // Waits until every tab's page and frames have loaded (an entry that loads nothing passes at once).
    void Settle() {
        QTest::qWait(150);
        CTabBar* tabs = Main()->Tabs();
        (void)QTest::qWaitFor([&] {
            for (int i = 0; i < tabs->Count(); ++i)
                if (TWBrowser* b = tabs->Browser(i); b && !Eval(b->Page(), QString::fromLatin1(kAllLoaded)).toBool()) return false;
            return true;
        }, 15000);
    }
    // The error pages now shown in any tab, with where.
    QStringList ErrorPages() const {
        QStringList out;
        CTabBar* tabs = Main()->Tabs();
        for (int i = 0; i < tabs->Count(); ++i) {
            TWBrowser* b = tabs->Browser(i);
            if (!b) continue;
            if (b->Page()->url().scheme() == QStringLiteral("chrome-error")) {
                out << QStringLiteral("tab %1: engine error page").arg(i);
                continue;
            }
            const QString found = Eval(b->Page(), QString::fromLatin1(kErrorScan)).toString();
            if (!found.isEmpty()) out << QStringLiteral("tab %1 (%2): %3").arg(i).arg(b->Page()->url().toString(), found);
        }
        return out;
    }
    // Secondary windows an entry opened go away again, so that the next one starts clean.
    void HideSecondaryWindows() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != Main() && w->isVisible() && !qobject_cast<QMenu*>(w)) w->hide();
    }
    bool EnsureInGame() {
        if (InGame() && client_.Session().mainFrameName == "main") return true;
        Actions().Action(QStringLiteral("LoginAction"))->trigger();
        return QTest::qWaitFor([&] { return InGame(); }, kPageWait) &&
               QTest::qWaitFor([&] { return !MainFrame(QStringLiteral("return d.readyState;")).isEmpty(); }, kPageWait);
    }

private slots:
    void initTestCase() {
        const QString sections = QStringLiteral(
            "<settings><main close=\"1\" open=\"0\" showtry=\"0\" windowX=\"10\" windowY=\"10\" windowWidth=\"1000\""
            " windowHeight=\"700\" directEnter=\"1\" AutoBack=\"0\"/></settings>");
        QVERIFY2(client_.Start(OneAccountUsersFile(kLogin, sections)), client_.Problem());
        QVERIFY2(client_.LogIn(), client_.Problem());
        QVERIFY(QTest::qWaitFor([&] { return client_.Session().mainFrameName == "main"; }, kPageWait));
        // Whatever modal dialog an entry opens (a question, a file dialog, a settings window) is
        // answered with "cancel", so that the sweep goes on.
        modalCloser_.setInterval(150);
        connect(&modalCloser_, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            modalsClosed_ << modal->objectName() + QStringLiteral(" ") + modal->windowTitle();
            if (auto* d = qobject_cast<QDialog*>(modal))
                d->reject();
            else
                modal->close();
        });
    }

    void aPagesQuestionComesInTheClientsOwnDialog() {
        QVERIFY(OpenInMainFrame(QStringLiteral("/main.pl")));
        // "использовать" of the fire scroll asks whom to hit with the page's prompt. The dialog
        // waits inside the engine's call, so it is read and answered from a timer.
        struct Seen {
            QString object, title, text;
            QStringList buttons;
        } seen;
        QTimer answerer;
        answerer.setInterval(50);
        connect(&answerer, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            answerer.stop();
            seen.object = dialog->objectName();
            seen.title = dialog->windowTitle();
            if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("text"))) seen.text = label->text();
            for (QPushButton* b : dialog->findChildren<QPushButton*>()) seen.buttons << b->text();
            qv::test::SaveScreenshot(*dialog, QStringLiteral("e2e_page_prompt"));
            if (auto* answer = dialog->findChild<QLineEdit*>(QStringLiteral("answer"))) answer->setText(QStringLiteral("Сова"));
            dialog->accept();
        });
        answerer.start();
        Eval(MainPage(), QStringLiteral("setTimeout(function(){var l=top.frames['main'].document.links;"
                                        "for(var i=0;i<l.length;i++)if((l[i].getAttribute('onclick')||'').indexOf('scroll_fire')>=0){l[i].click();break;}},0);true"));
        QVERIFY(QTest::qWaitFor([&] { return !seen.object.isEmpty(); }, kPageWait));
        QCOMPARE(seen.object, QStringLiteral("CPageDialog"));
        QCOMPARE(seen.title, CPageDialog::Title(CPageDialog::Kind::Prompt));
        QVERIFY(!seen.title.contains(QStringLiteral("http")));
        QCOMPARE(seen.text, QStringLiteral("На кого использовать «Огненный шар»?"));
        QCOMPARE(seen.buttons, (QStringList{QStringLiteral("ОК"), QStringLiteral("Отмена")}));
        // The page gets the answer: the scroll is used on that name.
        QVERIFY2(WaitMainFrame(QStringLiteral("use=scroll_fire&param=%")), qPrintable(MainFrame(QStringLiteral("return d.location.href;"))));
    }

    void theCastDialogAsksWhomToHealTakesTheKeysAndClosesAfterUse() {
        // The inventory page has filled "Магия"; the healing scroll asks for its target.
        QVERIFY(QTest::qWaitFor([&] { return Menu("Магия") && Menu("Магия")->menuAction()->isVisible(); }, kPageWait));
        QAction* heal = nullptr;
        for (QAction* a : Menu("Магия")->actions())
            if (a->text().contains(QStringLiteral("Свиток исцеления"))) heal = a;
        QVERIFY(heal);
        heal->trigger();
        auto* dialog = Windows().As<TMagLogin>("TMagLogin");
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!dialog->TargetPanel()->isHidden());
        QVERIFY(QTest::qWaitFor([&] { return dialog->isActiveWindow(); }, 5000));
        QVERIFY(dialog->TargetBox()->hasFocus() || dialog->TargetBox()->lineEdit()->hasFocus());
        QCOMPARE(dialog->Target(), kLogin);
        qv::test::SaveScreenshot(*dialog, QStringLiteral("e2e_cast_dialog_heal"));
        // Typing goes to the target box; Enter uses the scroll and the dialog closes.
        dialog->TargetBox()->lineEdit()->selectAll();
        QTest::keyClicks(dialog->TargetBox()->lineEdit(), QStringLiteral("Tihon"));
        QCOMPARE(dialog->Target(), QStringLiteral("Tihon"));
        QTest::mouseClick(dialog->UseButton(), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QVERIFY2(WaitMainFrame(QStringLiteral("use=scroll_heal&param=Tihon")), qPrintable(MainFrame(QStringLiteral("return d.location.href;"))));
    }

    void thePetPageFillsThePetMenuAndFeedingShows() {
        LoadInMainFrame(QStringLiteral("/main.pl?pet=1"));
        QVERIFY(QTest::qWaitFor([&] { return Menu("Животное") && Menu("Животное")->menuAction()->isVisible(); }, kPageWait));
        QAction* feed = nullptr;
        for (QAction* a : Menu("Животное")->actions())
            if (!a->isSeparator()) feed = a;
        QVERIFY(feed);
        feed->trigger();
        QVERIFY(QTest::qWaitFor([&] {
            return MainFrame(QStringLiteral("var e=d.getElementById('fed');return e?e.innerText:'';"))
                .contains(QStringLiteral("съел кусок мяса"));
        }, kPageWait));
    }

    void f3AndTheThawDriveTheTrainingFight() {
        QVERIFY(OpenInMainFrame(QStringLiteral("/train.pl")));
        QCOMPARE(Eval(MainPage(), QStringLiteral("'oBattle' in top.Battle")).toBool(), true);
        // F3: a random strike with as many zones as the fight has, then the attack.
        Main()->activateWindow();
        QApplication::setActiveWindow(Main());
        QTest::keyClick(Main(), Qt::Key_F3);
        QVERIFY2(QTest::qWaitFor([&] { return MainFrame(QStringLiteral("var e=d.getElementById('round');return e?e.innerText:'';")) == QStringLiteral("1"); }, kPageWait),
                 qPrintable(MainFrame(QStringLiteral("return d.location.href;"))));
        QVERIFY(MainFrame(QStringLiteral("return d.getElementById('log').innerText;")).contains(QStringLiteral("манекен")));
        qv::test::SaveScreenshot(*Main(), QStringLiteral("e2e_training_fight"));
        // "Исправить бой (Разморозка)": the fight asks the server again.
        Actions().Action(QStringLiteral("Action14"))->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !MainFrame(QStringLiteral("var e=d.getElementById('refreshed');return e?e.innerText:'';")).isEmpty(); }, kPageWait));
        QCOMPARE(MainFrame(QStringLiteral("return d.getElementById('round').innerText;")), QStringLiteral("1"));
    }

    void everyMenuEntryOpensWithoutAnErrorPage() {
        QVERIFY(EnsureInGame());
        // The elixirs page fills "Эликсиры" too, so that every quick-use menu has items.
        LoadInMainFrame(QStringLiteral("/main.pl?edit=3"));
        QVERIFY(QTest::qWaitFor([&] { return Menu("Эликсиры")->menuAction()->isVisible(); }, kPageWait));
        // The moderator menu comes with a login once the client knows the character's order; the
        // first login of a newcomer may come before the online list that tells it.
        auto hasModerator = [&] {
            for (QAction* top : Main()->menuBar()->actions())
                if (QString(top->text()).remove('&') == QStringLiteral("Модератор")) return true;
            return false;
        };
        if (!hasModerator()) {
            Actions().Action(QStringLiteral("LoginAction"))->trigger();
            if (!QTest::qWaitFor(hasModerator, 20000))
                qWarning("no moderator menu after a second login: its entries are not swept");
            QVERIFY(EnsureInGame());
        }

        // Entries in menu order; the end of the program is not swept, a desktop program outside
        // the client is not started, and the two that clear the browser's data come last.
        const std::set<QString> skipped = {QStringLiteral("qvExit"), QStringLiteral("torgCalcW")};
        const QStringList last = {QStringLiteral("Action17"), QStringLiteral("bkCookieClear")};
        // Items made at run time are made anew when their menu is rebuilt (a login rebuilds the
        // quick-use menus): an entry is found again by its place before it is opened.
        std::function<void(QMenu*, const QString&, QList<QPair<QString, QPointer<QAction>>>&)> collect =
            [&](QMenu* menu, const QString& path, QList<QPair<QString, QPointer<QAction>>>& out) {
                for (QAction* a : menu->actions()) {
                    if (a->isSeparator() || !a->isVisible()) continue;
                    const QString where = path + QStringLiteral("/") + QString(a->text()).remove('&');
                    if (a->menu()) {
                        collect(a->menu(), where, out);
                        continue;
                    }
                    if (skipped.count(a->objectName()) || last.contains(a->objectName())) continue;
                    out.append({where, a});
                }
            };
        auto collectAll = [&] {
            QList<QPair<QString, QPointer<QAction>>> out;
            for (QAction* top : Main()->menuBar()->actions())
                if (top->isVisible() && top->menu()) collect(top->menu(), QString(top->text()).remove('&'), out);
            return out;
        };
        QList<QPair<QString, QPointer<QAction>>> entries = collectAll();
        for (const QString& name : last) entries.append({name, Actions().Action(name)});

        // The scan sees an error page where there is one.
        Main()->OpenInNewWindow(QStringLiteral("http://www.orvane-order.org/missing.php"));
        Settle();
        QVERIFY2(ErrorPages().join(' ').contains(QStringLiteral("Not found")), qPrintable(ErrorPages().join(' ')));
        Main()->CloseAllTabs();

        modalCloser_.start();
        QStringList errors, opened;
        for (const auto& [where, entry] : entries) {
            QVERIFY2(EnsureInGame(), qPrintable(where));
            QPointer<QAction> action = entry;
            if (!action)
                for (const auto& [now, a] : collectAll())
                    if (now == where) action = a;
            if (!action) {
                qWarning("%s: no longer in its menu", qPrintable(where));
                continue;
            }
            if (!action->isEnabled()) continue;
            const bool toggle = action->isCheckable() && !action->actionGroup();
            action->trigger();
            Settle();
            for (const QString& e : ErrorPages()) errors << where + QStringLiteral(" → ") + e;
            opened << where;
            if (toggle && action) action->trigger();  // a display option goes back as it was
            HideSecondaryWindows();
            // Tabs an entry opened are closed again (the game's tab stays).
            if (Main()->Tabs()->Count() > 3) Main()->CloseAllTabs();
        }
        modalCloser_.stop();
        qInfo("%lld entries opened, %lld modal dialogs answered", static_cast<long long>(opened.size()),
              static_cast<long long>(modalsClosed_.size()));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QStringLiteral("\n"))));
        // Every menu of the bar was reached.
        for (QAction* top : Main()->menuBar()->actions()) {
            if (!top->isVisible()) continue;
            const QString caption = QString(top->text()).remove('&');
            const bool reached = std::any_of(opened.begin(), opened.end(), [&](const QString& o) { return o.startsWith(caption + '/'); });
            QVERIFY2(reached, qPrintable(caption));
        }
    }

    void cleanupTestCase() {
        modalCloser_.stop();
        client_.Stop();
    }
};

QV_TEST_CLASS(MenuSweepEndToEndTest)

#include "MenuSweepEndToEndTest.moc"
