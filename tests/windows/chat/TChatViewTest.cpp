// The chat log viewer: the day tree from the log files, today's file added by the writer, and
// a day's lines shown in chat.htm exactly as logged (Cyrillic, apostrophes, "</script>").
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <fstream>

#include "browser/CBrowserProfile.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "chat/CChatLog.h"
#include "core/CResource.h"
#include "core/Cp1251.h"
#include "core/TMyRegistry.h"
#include "windows/chat/TChatView.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"
#include "common/BrowserEval.h"

using qv::TChatView;

namespace {

using qv::test::Eval;

// Writes each line as CP1251 ended by a bare newline. Binary mode stops the platform adding a
// carriage return, and an empty list gives an empty file.
void WriteCp1251(const QString& path, const QStringList& lines) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    for (const QString& line : lines) out << qv::Cp1251::FromUtf8(line.toStdString()) << "\n";
}

// One logged day holds markup, apostrophes, a backslash, an escaped and a raw "</script>", an
// onerror handler, disguised script links, and pictures and links on the game's hosts and on
// another host. Together they show that lines reach the page verbatim and that active content is
// stripped on display.
const QStringList kDay = {
    QStringLiteral("<font class=date>12:01</font> [<SPAN>Лесник</SPAN>] Кто со мной в д'Артаньяновы пещеры?"),
    QStringLiteral("<font class=date>12:02</font> [<SPAN>Ёжик</SPAN>] пишу </script> и 'кавычки' \\ слеш"),
    QStringLiteral("<font class=date>12:03</font> [<SPAN>Хитрец</SPAN>] <img src=x onerror=\"document.title='взлом'\">привет"),
    QStringLiteral("<font class=date>12:04</font> [<SPAN>Ёжик</SPAN>] в чате это выглядит так: &lt;/script&gt;"),
    QStringLiteral("<font class=date>12:05</font> [<SPAN>Хитрец</SPAN>] <a href=\"java&#9;script:document.title='ссылка'\">жми</a>"
                   "<img src=\"http://evil.example.test/track.gif\"><img src=\"http://img.arenagame.com/i/smiles/smile.gif\">"
                   "<a href=\"http://capitalcity.arenagame.com/inf.pl?login=x\">инфо</a><a href=\"http://evil.example.test/\">тут</a>"
                   "<font color=red>красный</font><svg><a href=\"javascript:document.title='svg'\">svg</a></svg>"),
};

}  // namespace

// The browser options come from a folder that does not exist, opened with false, so every view
// here starts from defaults.
class TChatViewTest : public QObject {
    Q_OBJECT
    qv::TMyRegistry settings_{"/nonexistent-chat-view/", false};  // the browser's options

private slots:
    // The view loads chat.htm and its scripts from the resource folder, so the folder must be set
    // before any view is built.
    void initTestCase() { qv::SetResourceFolder(QV_RESOURCES_DIR); }

    void treeHoldsTheDaysAndTheWriterAddsToday() {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/chatlog");
        QDir().mkpath(folder);
        WriteCp1251(folder + QStringLiteral("/20130517.log"), kDay);
        WriteCp1251(folder + QStringLiteral("/20130602.log"), {});
        WriteCp1251(folder + QStringLiteral("/20121231.log"), {});
        // notes.txt has no date for a name, so it must not become a tree node.
        WriteCp1251(folder + QStringLiteral("/notes.txt"), {});
        qv::CChatLog log(folder.toStdString());
        // A fixed clock makes the writer's first Append land in a file for a known day, whatever
        // the real date.
        log.clock = [] { return std::time_t(1767268800); };  // 2026-01-01 12:00 UTC
        TChatView view(settings_, folder.toStdString(), &log);
        QTreeWidget* tree = view.Tree();
        // Only two years appear: 2012 from one file and 2013 from two. The text file adds nothing.
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("2012"));
        QTreeWidgetItem* y2013 = tree->topLevelItem(1);
        // 2013 holds months 05 and 06. Each log file gives a month node with a day child under it.
        QCOMPARE(y2013->childCount(), 2);
        QCOMPARE(y2013->child(0)->text(0), QStringLiteral("05"));
        QCOMPARE(y2013->child(0)->child(0)->text(0), QStringLiteral("17"));
        QVERIFY(y2013->isExpanded());

        // The view gets the same log object, so this append adds today's file to the tree at once.
        // A third year follows 2013 with no reload.
        QVERIFY(log.Append(qv::Cp1251::FromUtf8("<font class=date>15:00</font> [<SPAN>Я</SPAN>] новый день")));
        QCOMPARE(tree->topLevelItemCount(), 3);
        QCOMPARE(tree->topLevelItem(2)->text(0), QStringLiteral("2026"));
        // ShowDay finds the new day by its file name.
        QVERIFY(view.ShowDay("20260101.log"));
    }

    void pageIsMadeAtFirstShowWithTheDayChosenBefore() {
        QTemporaryDir dir;
        WriteCp1251(dir.path() + QStringLiteral("/20130517.log"), kDay);
        // A null log leaves no writer to follow, so the tree comes only from the folder.
        TChatView view(settings_, dir.path().toStdString(), nullptr);
        // Made at start and kept hidden: no page, no renderer, until a player opens it.
        QVERIFY(view.ShowDay("20130517.log"));
        // The wait lets deferred work run, which proves that no browser is made while the view
        // stays hidden.
        QTest::qWait(100);
        QVERIFY(!view.HasBrowser());
        view.resize(760, 420);
        // The first show makes the browser, which then loads the day chosen while the view was
        // hidden.
        view.show();
        QVERIFY(view.HasBrowser());
        qv::TWBrowser& b = *view.Browser();
        // The page is ready once the date cell shows the day taken from the file name 20130517.
        // The long timeout allows for a slow engine start.
        QVERIFY(QTest::qWaitFor(
            [&] { return Eval(b, QStringLiteral("document.getElementById('dat').innerHTML")).toString() == QStringLiteral("17/05/2013"); },
            15000));
        // The page's chatlog array holds one entry per logged line.
        QCOMPARE(Eval(b, QStringLiteral("chatlog.length")).toInt(), kDay.size());
    }

    void dayLinesReachThePageIntact() {
        QTemporaryDir dir;
        WriteCp1251(dir.path() + QStringLiteral("/20130517.log"), kDay);
        TChatView view(settings_, dir.path().toStdString(), nullptr);
        view.resize(760, 420);
        view.show();
        QVERIFY(view.ShowDay("20130517.log"));
        qv::TWBrowser& b = *view.Browser();
        QVERIFY(QTest::qWaitFor(
            [&] { return Eval(b, QStringLiteral("document.getElementById('dat').innerHTML")).toString() == QStringLiteral("17/05/2013"); },
            15000));
        QCOMPARE(Eval(b, QStringLiteral("chatlog.length")).toInt(), kDay.size());
        // Each entry must equal the logged text exactly, so quotes, backslashes and "</script>"
        // survive the hand-over to the script.
        for (int i = 0; i < kDay.size(); ++i)
            QCOMPARE(Eval(b, QStringLiteral("chatlog[%1]").arg(i)).toString(), kDay[i]);
        // innerText is the rendered text, so the escaped "&lt;/script&gt;" reads as a literal tag
        // there.
        const QString text = Eval(b, QStringLiteral("document.getElementById('lines').innerText")).toString();
        QVERIFY2(text.contains(QStringLiteral("Кто со мной в д'Артаньяновы пещеры?")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("'кавычки' \\ слеш")));
        QVERIFY(text.contains(QStringLiteral("в чате это выглядит так: </script>")));
        // The line's handler was dropped, not run.
        QTest::qWait(200);
        // The wait gives a broken picture's handler time to fire before the title is read.
        QVERIFY(Eval(b, QStringLiteral("document.title")).toString() != QStringLiteral("взлом"));
        QCOMPARE(Eval(b, QStringLiteral("document.querySelectorAll('#lines [onerror]').length")).toInt(), 0);
        // The sanitizer from the system's package is in the page, and keeps the chat's look but
        // only the game's links and pictures.
        QCOMPARE(Eval(b, QStringLiteral("typeof DOMPurify")).toString(), QStringLiteral("function"));
        // Each line keeps its date font, and the one red font survives, so the markup for the
        // chat's look stays.
        QCOMPARE(Eval(b, QStringLiteral("document.querySelectorAll('#lines font.date').length")).toInt(), kDay.size());
        QCOMPARE(Eval(b, QStringLiteral("document.querySelectorAll('#lines font[color=red]').length")).toInt(), 1);
        // Only the game link keeps its href. The disguised script link and the link to the other
        // host lose theirs.
        QCOMPARE(Eval(b, QStringLiteral("Array.from(document.querySelectorAll('#lines a[href]')).map(function(a){return a.href}).join(' ')"))
                     .toString(),
                 QStringLiteral("http://capitalcity.arenagame.com/inf.pl?login=x"));
        // Only the picture from the game's picture host is kept. The tracking picture from the
        // other host is gone.
        QCOMPARE(Eval(b, QStringLiteral("Array.from(document.querySelectorAll('#lines img')).map(function(i){return i.src}).join(' ')"))
                     .toString(),
                 QStringLiteral("http://img.arenagame.com/i/smiles/smile.gif"));
        // The svg and the link inside it are removed entirely.
        QCOMPARE(Eval(b, QStringLiteral("document.querySelectorAll('#lines svg').length")).toInt(), 0);
        // Clicking every link left without an href must leave the title unchanged after the wait.
        Eval(b, QStringLiteral("Array.from(document.querySelectorAll('#lines a:not([href])')).forEach(function(a){a.click()});true"));
        QTest::qWait(300);
        const QString title = Eval(b, QStringLiteral("document.title")).toString();
        QVERIFY2(title != QStringLiteral("ссылка") && title != QStringLiteral("svg"), qPrintable(title));
        qv::test::SaveScreenshot(view, QStringLiteral("chat_view"));
    }

    void missingFolderGivesAnEmptyTree() {
        // A folder that does not exist gives no nodes, and ShowDay returns false.
        TChatView view(settings_, "/nonexistent/chatlog", nullptr);
        QCOMPARE(view.Tree()->topLevelItemCount(), 0);
        QVERIFY(!view.ShowDay("20130517.log"));
    }
};

QV_TEST_CLASS(TChatViewTest)
#include "TChatViewTest.moc"
