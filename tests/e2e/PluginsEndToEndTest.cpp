// Plug-ins end to end: the real program against the demo site with plug-ins in its list. An
// enabled plug-in runs in every frame of the game's pages (and only there: not in the client's
// own pages), in the page's own script world, so that an alert rule's plug-in call finds its
// function; a disabled one never runs; a change of the list applies to the next page; a
// plug-in's script errors reach the log the plug-ins window shows.

#include <QAction>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QtTest>
#include <memory>

#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "chat/CChatHandler.h"
#include "core/CPluginLog.h"
#include "core/Cp1251.h"
#include "core/TMyRegistry.h"
#include "mainwindow/CProgram.h"
#include "mainwindow/TMainFrm.h"
#include "mainwindow/actions/CHelpPage.h"
#include "mainwindow/actions/CMainActions.h"
#include "windows/WindowRegistry.h"
#include "windows/settings/TPluginFrm.h"

using namespace qv;

#include "e2e/E2eSupport.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"

using namespace qv::e2e;

namespace {
const QString kLogin = QStringLiteral("Лучник");

// Marks every document it runs in (counting runs per document) and offers the function the
// alert rule calls.
const char* const kMarkPlugin =
    "document.documentElement.setAttribute('data-qv-mark', String(location.href));\n"
    "window.qvMarkRuns = (window.qvMarkRuns || 0) + 1;\n"
    "function qvTestHeard(who) { top.qvHeard = (top.qvHeard || []).concat([String(who)]); }\n"
    "setTimeout(function () { if (window === top) qvNoSuchThing(); }, 0);\n";
const char* const kOffPlugin = "document.documentElement.setAttribute('data-qv-off', '1');\n";
const char* const kBrokenPlugin = "function broken( {\n";

// The marks of the top document and every frame below it (same origin), as "mark|off" lines.
const char* const kFrameMarks =
    "(function(){var out=[];function walk(w){var d;try{d=w.document;}catch(e){out.push('cross');return;}"
    "out.push((d.documentElement.getAttribute('data-qv-mark')?'mark':'none')+'|'+"
    "(d.documentElement.getAttribute('data-qv-off')?'off':'')+'|'+(w.qvMarkRuns||0)+'|'+d.readyState);"
    "for(var i=0;i<w.frames.length;i++)walk(w.frames[i]);}walk(top);return out;})()";
}  // namespace

class PluginsEndToEndTest : public QObject {
    Q_OBJECT

    ClientFixture client_{"e2e-plugins"};

    TMainFrm* Main() const { return client_.Main(); }
    QWebEnginePage* MainPage() const { return client_.MainPage(); }
    QStringList Marks() const { return Eval(MainPage(), QString::fromLatin1(kFrameMarks)).toStringList(); }
    QString Plugin(const char* name) const { return client_.Home().filePath(QStringLiteral("plugins/") + QLatin1String(name)); }

private slots:
    void initTestCase() {
        WriteFile(Plugin("mark.js"), kMarkPlugin);
        WriteFile(Plugin("off.js"), kOffPlugin);
        WriteFile(Plugin("broken.js"), kBrokenPlugin);
        const QString sections = QStringLiteral(
            "<settings><main close=\"1\" open=\"0\" windowX=\"10\" windowY=\"10\" windowWidth=\"1000\""
            " windowHeight=\"700\" directEnter=\"1\"/></settings>"
            "<plugins><item fid=\"0\" file=\"%1\" Name=\"Метка\" state=\"1\"/>"
            "<item fid=\"1\" file=\"%2\" Name=\"Выключен\" state=\"0\"/>"
            "<item fid=\"2\" file=\"%3\" Name=\"Сломан\" state=\"1\"/></plugins>"
            "<flashlist><item Enabled=\"1\" Name=\"Приветствие\" Type=\"1\" PluginAllow=\"1\""
            " PluginFunc=\"qvTestHeard('\\1')\" Result=\"\\0\">(\\S+) приветствует</item></flashlist>")
            .arg(Plugin("mark.js"), Plugin("off.js"), Plugin("broken.js"));
        QVERIFY2(client_.Start(OneAccountUsersFile(kLogin, sections)), client_.Problem());
        QVERIFY(Main()->MainActions());
    }

    void pluginsRunInEveryFrameOfTheGameOnly() {
        // The start page is on the client's home host, not the game's. Its accounts are filled
        // when it reports its load, the moment plug-ins would be handed to it: none ran there.
        QAction* login = Main()->MainActions()->Action(QStringLiteral("LoginAction"));
        QVERIFY(QTest::qWaitFor([&] {
            return Eval(MainPage(), QStringLiteral("var e=document.getElementById('qvApers');e?e.innerHTML:''"))
                .toString().contains(QStringLiteral("MakeLogin(0)"));
        }, kPageWait));
        QCOMPARE(Eval(MainPage(), QStringLiteral("String(document.documentElement.getAttribute('data-qv-mark'))")).toString(),
                 QStringLiteral("null"));
        QCOMPARE(Eval(MainPage(), QStringLiteral("typeof qvTestHeard")).toString(), QStringLiteral("undefined"));
        login->trigger();
        QVERIFY(QTest::qWaitFor([&] { return client_.Session().mainFrameName == "main"; }, kPageWait));
        // Every frame of the game's frameset, the top one included, ran the enabled plug-in once
        // per document, and none ran the disabled one.
        QStringList marks;
        const bool allMarked = QTest::qWaitFor([&] {
            marks = Marks();
            if (marks.size() < 3) return false;
            for (const QString& m : marks)
                if (!m.startsWith(QStringLiteral("mark|"))) return false;
            return true;
        }, kPageWait);
        QVERIFY2(allMarked, qPrintable(marks.join(QLatin1Char(' '))));
        for (const QString& m : marks) {
            QVERIFY2(!m.contains(QStringLiteral("|off|")), qPrintable(m));
            QVERIFY2(m.section(QLatin1Char('|'), 2, 2) == QStringLiteral("1"), qPrintable(m));
        }
    }

    void anAlertRulesCallReachesThePluginsFunction() {
        // The function is the page's own: the page's scripts see it.
        QCOMPARE(Eval(MainPage(), QStringLiteral("typeof qvTestHeard")).toString(), QStringLiteral("function"));
        const std::string line = Cp1251::FromUtf8("<span>12:00</span> [<SPAN>Гость</SPAN>] Гость приветствует всех");
        Main()->Chat()->ChatParse(line);
        QVERIFY(QTest::qWaitFor([&] {
            return Eval(MainPage(), QStringLiteral("String(top.qvHeard)")).toString() == QStringLiteral("Гость");
        }, 10000));
    }

    void notInTheClientsOwnPages() {
        Main()->MainActions()->Action(QStringLiteral("help"))->trigger();
        TWBrowser* help = Main()->ActiveBrowser();
        QVERIFY(help && help != Main()->MainBrowser());
        // The help's own generated part arrives in the same answer as plug-ins would.
        QVERIFY(QTest::qWaitFor([&] {
            return help->Page()->url().toString() == QLatin1String(CHelpPage::Address()) &&
                   Eval(help->Page(), QStringLiteral("document.querySelectorAll('#hotkeys tbody tr').length")).toInt() > 0;
        }, kPageWait));
        QCOMPARE(Eval(help->Page(), QStringLiteral("String(document.documentElement.getAttribute('data-qv-mark'))"))
                     .toString(),
                 QStringLiteral("null"));
        QCOMPARE(Eval(help->Page(), QStringLiteral("typeof qvTestHeard")).toString(), QStringLiteral("undefined"));
    }

    void errorsReachThePluginLog() {
        QString log;
        QVERIFY2(QTest::qWaitFor([&] {
            log = QString::fromStdString(CPluginLog::Instance().Text());
            return log.contains(QStringLiteral("broken.js")) && log.contains(QStringLiteral("qvNoSuchThing"));
        }, 20000), qPrintable(log));
        // The run-time error is named by its plug-in's file.
        bool named = false;
        for (const QString& line : log.split(QLatin1Char('\n')))
            if (line.contains(QStringLiteral("qvNoSuchThing")) && line.contains(QStringLiteral("mark.js"))) named = true;
        QVERIFY2(named, qPrintable(log));

        auto* plugins = qv::Windows().As<TPluginFrm>("TPluginFrm");
        QVERIFY(plugins);
        plugins->Load();
        QCOMPARE(plugins->Tree()->topLevelItemCount(), 3);
        plugins->resize(640, 300);
        test::SaveScreenshot(*plugins, QStringLiteral("plugins_window"));
        plugins->ShowLog();
        QVERIFY(plugins->LogDialog() && plugins->LogDialog()->isVisible());
        QVERIFY(plugins->LogText()->toPlainText().contains(QStringLiteral("broken.js")));
        test::SaveScreenshot(*plugins->LogDialog(), QStringLiteral("plugins_log"));
        plugins->LogDialog()->hide();
        plugins->hide();
    }

    void aChangeOfTheListAppliesToTheNextPage() {
        auto* plugins = qv::Windows().As<TPluginFrm>("TPluginFrm");
        QVERIFY(plugins);
        plugins->Load();
        plugins->Tree()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        plugins->Tree()->topLevelItem(1)->setCheckState(0, Qt::Checked);
        plugins->Save();
        Eval(MainPage(), QStringLiteral("top.frames['main'].location.reload();true"));
        QString state;
        QVERIFY2(QTest::qWaitFor([&] {
            state = Eval(MainPage(), QStringLiteral(
                "(function(){try{var d=top.frames['main'].document;return d.readyState+'|'+"
                "d.documentElement.getAttribute('data-qv-mark')+'|'+d.documentElement.getAttribute('data-qv-off');}"
                "catch(e){return String(e);}})()")).toString();
            return state == QStringLiteral("complete|null|1");
        }, kPageWait), qPrintable(state));
    }

    void cleanupTestCase() { client_.Stop(); }
};

QV_TEST_CLASS(PluginsEndToEndTest)

#include "PluginsEndToEndTest.moc"
