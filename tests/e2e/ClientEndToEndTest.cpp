// The client end to end: the real program with the real browser engine, headless, against the
// bundled demo game site on loopback. The tests run in order and share one running program:
// start page, login, rewritten pages, chat, the bridge's trust test, host blocking, the image
// cache, and the saving of the data files at close (in this process and, for SIGTERM and
// SIGINT, in a separate one).

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QtTest>
#include <csignal>
#include <sys/prctl.h>
#include <memory>

#include "browser/CBrowserProfile.h"
#include "browser/CInterception.h"
#include "browser/IExternalHost.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "core/Cp1251.h"
#include "core/TMyRegistry.h"
#include "mainwindow/CNoticePopup.h"
#include "mainwindow/CProgram.h"
#include "mainwindow/CSelfCastGuard.h"
#include "mainwindow/TMainFrm.h"
#include "core/net/CCookieStore.h"
#include "core/net/HttpSession.h"
#include "vantwire.h"
#include "windows/battles/TLogAnalyzerFrm.h"
#include "windows/chat/TChatView.h"

using namespace qv;

#include "e2e/E2eSupport.h"
#include "common/TestRegistry.h"

using namespace qv::e2e;

namespace {

const QString kLogin = QStringLiteral("Тест Игрок");

// An upstream proxy of the test's own: it carries each connection on to the demo site (itself
// a proxy for the game's hosts) and keeps the first line of every request it carried.
class RecordingRelay : public QObject {
public:
    explicit RecordingRelay(int sitePort) : site_(sitePort) {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* in = server_.nextPendingConnection()) Carry(in);
        });
    }
    bool Listen() { return server_.listen(QHostAddress::LocalHost); }
    int Port() const { return server_.serverPort(); }
    QStringList requests;

private:
    void Carry(QTcpSocket* in) {
        auto* out = new QTcpSocket(in);
        auto first = std::make_shared<bool>(true);
        connect(in, &QTcpSocket::readyRead, out, [this, in, out, first] {
            const QByteArray data = in->readAll();
            if (std::exchange(*first, false)) requests << QString::fromLatin1(data.left(data.indexOf("\r\n")));
            out->write(data);  // held until the connection to the site stands
        });
        connect(out, &QTcpSocket::readyRead, in, [in, out] { in->write(out->readAll()); });
        connect(out, &QTcpSocket::disconnected, in, [in] { in->disconnectFromHost(); });
        connect(in, &QTcpSocket::disconnected, in, [in] { in->deleteLater(); });
        out->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(site_));
    }

    QTcpServer server_;
    int site_;
};

}  // namespace

class ClientEndToEndTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_{QStringLiteral(QV_BINARY_DIR "/e2e-home-XXXXXX")};
    DemoSite demo_;
    std::unique_ptr<CProgram> program_;

    TMainFrm* Main() const { return program_->MainWindow(); }
    QWebEnginePage* MainPage() const { return Main()->MainBrowser()->Page(); }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        QVERIFY2(demo_.Start(), "the demo site did not start");
        // Two accounts, a blocked host and a window that is not maximised.
        WriteFile(home_.filePath(QStringLiteral("inf/users.xml")),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<base>"
                                 "<users active=\"0\" Encoded=\"False\"><user login=\"%1\" password=\"secret1\"/>"
                                 "<user login=\"Second\" password=\"x2\"/></users>"
                                 "<settings><main close=\"1\" open=\"0\" windowX=\"10\" windowY=\"10\" windowWidth=\"1000\""
                                 " windowHeight=\"700\" directEnter=\"1\"/>"
                                 "<BlockedHosts><item>blocked.arenagame.com</item></BlockedHosts></settings></base>")
                      .arg(kLogin)
                      .toUtf8());
        qputenv("QUOVANT_HOME", home_.path().toUtf8());
        demo_.PointClientHere();
        program_ = std::make_unique<CProgram>(std::vector<std::string>{"quovant"});
        QVERIFY(program_->Start());
        QVERIFY(Main() != nullptr);
        QVERIFY2(WaitFirstPage(*Main()->MainBrowser()), "the start page did not load");
        QVERIFY(program_->ProxyPort() > 0);
    }

    void startSequenceCreatesWindowsInOrder() {
        const auto& windows = program_->Windows();
        QCOMPARE(static_cast<int>(windows.size()), 24);
        QCOMPARE(windows.front()->objectName(), QStringLiteral("TMainFrm"));
        QCOMPARE(windows.back()->objectName(), QStringLiteral("TLogAnalyzerFrm"));
        QCOMPARE(Main()->Tabs()->tabText(0), QStringLiteral("Главное"));
        // Windows made hidden at start hold no page until they are first shown.
        auto* analyzer = qobject_cast<TLogAnalyzerFrm*>(windows.back());
        QVERIFY(analyzer && !analyzer->isVisible() && !analyzer->HasBrowser());
        auto* chatView = qobject_cast<TChatView*>(windows[12]);
        QVERIFY(chatView && !chatView->isVisible() && !chatView->HasBrowser());
    }

    void startPageFillsAccountsThroughExternal() {
        // The start-up timer opens the program's start page, which asks for its content.
        QString accounts;
        QVERIFY2(QTest::qWaitFor([&] {
            accounts = Eval(MainPage(), QStringLiteral("var e=document.getElementById('qvApers');e?e.innerHTML:''")).toString();
            return accounts.contains(QStringLiteral("MakeLogin(1)"));
        }, kPageWait), qPrintable(accounts));
        QVERIFY(accounts.contains(kLogin));
        QVERIFY(accounts.contains(QStringLiteral("Second")));
        QCOMPARE(Eval(MainPage(), QStringLiteral("document.getElementById('qvVersion').innerHTML")).toString(),
                 QStringLiteral("3.0.0.1"));
        QVERIFY(Eval(MainPage(), QStringLiteral("document.getElementById('qvCities').innerHTML")).toString().contains(
            QStringLiteral("capitalcity.arenagame.com")));
    }

    void loginReachesTheFrameset() {
        // The player clicks the first account: external.MakeLogin(0) posts the login.
        Eval(MainPage(), QStringLiteral("document.querySelector('#qvApers a').click();true"));
        QVERIFY2(QTest::qWaitFor([&] { return Main()->MainBrowser()->LocationAddress().contains(QStringLiteral("/buttons.pl?battle")); },
                                 kPageWait),
                 qPrintable(Main()->MainBrowser()->LocationAddress()));
        // The frameset tells the client who entered.
        const std::string expected = Cp1251::FromUtf8(kLogin.toUtf8().toStdString());
        QVERIFY(QTest::qWaitFor([&] { return program_->Objects()->Session().characterName == expected; }, kPageWait));
        QVERIFY(QTest::qWaitFor([&] { return Eval(MainPage(), QStringLiteral("top.frames.length")).toInt() >= 5; }, kPageWait));
        // The frame loader placed the client's page-script library into the frameset.
        QCOMPARE(Eval(MainPage(), QStringLiteral("typeof top.QV.hookChat")).toString(), QStringLiteral("function"));
        // The main frame's completion was seen: its name is now the target of navigations.
        QVERIFY(QTest::qWaitFor([&] { return program_->Objects()->Session().mainFrameName == "main"; }, kPageWait));
    }

    void characterInfoPageArrivesRewritten() {
        TWBrowser* tab = Main()->OpenInNewWindow(QString());
        tab->Navigate(QStringLiteral("http://capitalcity.arenagame.com/inf.pl?login=%1").arg(kLogin));
        QVERIFY(WaitLoaded(*tab));
        const QString html = Eval(tab->Page(), QStringLiteral("document.documentElement.outerHTML")).toString();
        QVERIFY2(html.contains(QStringLiteral("qvtrap(")), qPrintable(html.left(400)));
        QVERIFY(!html.contains(QStringLiteral("errtrap")));
        const QString buttons = Eval(tab->Page(),
                                     QStringLiteral("Array.prototype.map.call(document.querySelectorAll('input[type=button]'),"
                                                    "function(b){return b.value;}).join('|')")).toString();
        for (const char* caption : {"Ссылка", "Логин", "Анализ поединков"})
            QVERIFY2(buttons.contains(QString::fromUtf8(caption)), qPrintable(buttons));
    }

    void chatLinesPassChatParseAndPrivateMessagesRaiseNotices() {
        // The first chat poll brings a private message to the character.
        QVERIFY(QTest::qWaitFor([&] { return !Main()->Notices().Shown().empty(); }, kPageWait));
        bool privateNotice = false;
        for (const auto& n : Main()->Notices().Shown())
            if (QString::fromUtf8(n.c_str()).contains(QStringLiteral("Ветерок"))) privateNotice = true;
        QVERIFY(privateNotice);
        // ChatParse wrote the lines to the day's chat log, and the chat shows them.
        QString log;
        QVERIFY(QTest::qWaitFor([&] {
            log = FindFileBelow(home_.filePath(QStringLiteral("chatlog")));
            return !log.isEmpty();
        }, kPageWait));
        const QString logged = QString::fromUtf8(Cp1251::ToUtf8(ReadFile(log).toStdString()).c_str());
        QVERIFY2(logged.contains(QStringLiteral("Рад видеть тебя")), qPrintable(logged.left(300)));
        QVERIFY(Eval(MainPage(), QStringLiteral("top.frames['chat'].document.getElementById('lines').children.length")).toInt() > 0);
    }

    void pageScriptsReachTheClientsData() {
        // The online list was rebuilt from the chat page that passed the rewriters.
        QVERIFY(QTest::qWaitFor([&] { return Eval(MainPage(), QStringLiteral("external.OnlineLoginCount()")).toInt() > 0; }, kPageWait));
        const QString online = Eval(MainPage(), QStringLiteral(
            "(function(){var n=external.OnlineLoginCount(),s=[];for(var i=0;i<n;i++){var o=external.GetOnlineLogin(i);"
            "s.push(o.Login+'/'+o.level);}var a=external.GetOnlineLogin(0),b=external.GetOnlineLogin(1);"
            "return s.join(',')+'|'+(a===b)+'|'+a.LOGIN;})()")).toString();
        QVERIFY2(online.contains(kLogin + QStringLiteral("/")), qPrintable(online));
        QVERIFY2(online.contains(QStringLiteral("|true|")), qPrintable(online));
        // Short info: downloaded in the background, then the page's function runs.
        Eval(MainPage(), QStringLiteral("top.qvInfoSeen=0;top.qvInfoDone=function(){top.qvInfoSeen=1;};"
                                        "external.GetShortInfo('%1','qvInfoDone');true").arg(kLogin));
        QVERIFY(QTest::qWaitFor([&] { return Eval(MainPage(), QStringLiteral("top.qvInfoSeen")).toInt() == 1; }, kPageWait));
        QCOMPARE(Eval(MainPage(), QStringLiteral("external.LoginInfo.Login")).toString(), kLogin);
        QVERIFY(Eval(MainPage(), QStringLiteral("+external.LoginInfo().Calculated.Strength")).toInt() > 0);
        // A function name that is not a plain name is never run.
        Eval(MainPage(), QStringLiteral("top.qvInfoSeen=0;external.GetShortInfo('%1','qvInfoDone();top.qvInfoSeen=2;//');true").arg(kLogin));
        QTest::qWait(1500);
        QCOMPARE(Eval(MainPage(), QStringLiteral("top.qvInfoSeen")).toInt(), 0);
        // A frame made by script gets the object as soon as the page reaches into it.
        QCOMPARE(Eval(MainPage(), QStringLiteral(
                     "(function(d){var f=d.createElement('iframe');d.body.appendChild(f);"
                     "return f.contentWindow.external.OnlineFrameName();})(top.frames['main'].document)")).toString(),
                 QStringLiteral("activeusers"));
        // The synchronous raw form.
        QVERIFY(Eval(MainPage(), QStringLiteral("external.getCharInfo('%1')").arg(kLogin)).toString().contains(kLogin));
        // The engine's login cookie reached the store of the client's own requests, and a page
        // that reports an entry without a name is taken to be that cookie's character.
        QVERIFY(QTest::qWaitFor([&] {
            return !HttpSession::Open().Cookies().ValueFor("capitalcity.arenagame.com", "battle").empty();
        }, kPageWait));
        program_->Objects()->Session().characterName.clear();
        Eval(MainPage(), QStringLiteral("external.BkLoadComplete('');true"));
        QCOMPARE(QString::fromUtf8(Cp1251::ToUtf8(program_->Objects()->Session().characterName).c_str()), kLogin);
    }

    void externalAnswersOnlyTrustedPages_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("game host") << "http://capitalcity.arenagame.com/x.html" << true;
        QTest::newRow("game host, other domain") << "http://capitalcity.arenagame.ru/x.html" << true;
        // The order's site is answered its analyzer's calls only, not the character's name.
        QTest::newRow("order site") << "http://www.orvane-order.org/x.html" << false;
        QTest::newRow("page library") << "res://zozi.dll/x.htm" << true;
        QTest::newRow("outside host") << "http://www.example.test/x.html" << false;
        QTest::newRow("game name inside a longer host") << "http://capitalcity.arenagame.com.example.test/x.html" << false;
        QTest::newRow("game name in the path") << "http://www.example.test/a.arenagame.com/x.html" << false;
        QTest::newRow("bare game domain") << "http://arenagame.com/x.html" << false;
    }

    void externalAnswersOnlyTrustedPages() {
        QFETCH(QString, base);
        QFETCH(bool, trusted);
        TWBrowser browser(program_->Settings(), nullptr, true);
        // What the game told the client reaches the bridge through its host, as the frame's page
        // calls give it to every browser of the frame.
        struct SessionHost : IExternalHost {
            const GameSession* session = nullptr;
            const GameSession* Session() override { return session; }
        } host;
        host.session = &program_->Objects()->Session();
        browser.External().SetHost(&host);
        browser.Page()->setHtml(QStringLiteral("<html><body>page</body></html>"), QUrl(base));
        QVERIFY(WaitLoaded(browser));
        const QString probe = QStringLiteral(
            "(function(){try{var a=external.LoggedAs();var b=''+external.LoggedAs;"
            "return 'ok:'+a+':'+(a===b)+':'+(external.inBattle()===external.InBattle());}"
            "catch(e){return 'fail:'+e.name;}})()");
        const QString answer = Eval(browser.Page(), probe).toString();
        if (trusted)
            QCOMPARE(answer, QStringLiteral("ok:%1:true:true").arg(kLogin));
        else
            QCOMPARE(answer, QStringLiteral("fail:TypeError"));
        // Letter case matters for the names, trusted or not.
        QCOMPARE(Eval(browser.Page(), QStringLiteral("(function(){try{external.INBATTLE();return 'ok';}catch(e){return 'fail';}})()")).toString(),
                 QStringLiteral("fail"));
    }

    void newWindowsAndPseudoLinks() {
        // A page's window.open becomes a new tab; its window.close closes that tab.
        const int tabs = Main()->Tabs()->count();
        Eval(MainPage(), QStringLiteral("window.open('http://capitalcity.arenagame.com/main.pl','_blank');true"));
        QVERIFY(QTest::qWaitFor([&] { return Main()->Tabs()->count() == tabs + 1; }, kPageWait));
        auto* opened = qobject_cast<TWBrowser*>(Main()->Tabs()->widget(tabs));
        QVERIFY(opened);
        QVERIFY(WaitLoaded(*opened));
        Eval(opened->Page(), QStringLiteral("window.close();true"));
        QVERIFY(QTest::qWaitFor([&] { return Main()->Tabs()->count() == tabs; }, kPageWait));
        QCOMPARE(Main()->Tabs()->widget(0), static_cast<QWidget*>(Main()->MainBrowser()));

        // "mag:" fills the cast target and goes nowhere.
        const QString mainFrame = QStringLiteral("top.frames['main']");
        const QString before = Eval(MainPage(), mainFrame + QStringLiteral(".location.href")).toString();
        Eval(MainPage(), QStringLiteral("(function(d){var a=d.createElement('a');a.href='mag:Сова';d.body.appendChild(a);a.click();})(%1.document);true")
                             .arg(mainFrame));
        QVERIFY(QTest::qWaitFor([&] { return Main()->MagTarget() == Cp1251::FromUtf8("Сова"); }, kPageWait));
        QTest::qWait(300);
        QCOMPARE(Eval(MainPage(), mainFrame + QStringLiteral(".location.href")).toString(), before);
        // "frf:" posts the battle request into the main frame.
        Eval(MainPage(), QStringLiteral("(function(d){var a=d.createElement('a');a.href='frf:7;123;4';d.body.appendChild(a);a.click();})(%1.document);true")
                             .arg(mainFrame));
        QVERIFY(QTest::qWaitFor([&] {
            return Eval(MainPage(), mainFrame + QStringLiteral(".location.href")).toString().contains(QStringLiteral("/zayavka.pl"));
        }, kPageWait));
    }

    void pageLibraryIsServedAndKeptInItsFolder() {
        // Every new browser shows its documents at the zoom of the settings.
        const int zoom = (*program_->Settings()).zoom;
        (*program_->Settings()).zoom = 125;
        TWBrowser browser(program_->Settings(), nullptr, true);
        (*program_->Settings()).zoom = zoom;
        browser.Navigate(QStringLiteral("res://zozi.dll/tab.htm"));
        QVERIFY(WaitLoaded(browser));
        QCOMPARE(browser.Page()->zoomFactor(), 1.25);
        QVERIFY(!Eval(browser.Page(), QStringLiteral("document.documentElement.outerHTML")).toString().isEmpty());
        QCOMPARE(Eval(browser.Page(), QStringLiteral("external.OnlineFrameName()")).toString(), QStringLiteral("activeusers"));
        // A name that would leave the page library is not served.
        browser.Navigate(QStringLiteral("res://zozi.dll/%2e%2e%2finf%2fcommon.xml"));
        WaitLoaded(browser);
        QVERIFY(!Eval(browser.Page(), QStringLiteral("document.documentElement.outerHTML")).toString().contains(QStringLiteral("domainWord")));
    }

    void userAgentNamesTheClient() {
        QVERIFY(Eval(MainPage(), QStringLiteral("navigator.userAgent")).toString().contains(QStringLiteral("; Quovant/3.0.0.1)")));
    }

    void castOnTheOwnCharacterAsksFirst_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("cancel") << false;
        QTest::newRow("ok") << true;
    }

    void castOnTheOwnCharacterAsksFirst() {
        QFETCH(bool, answer);
        int asked = 0;
        const auto previous = CSelfCastGuard::Ask;
        CSelfCastGuard::Ask = [&] {
            ++asked;
            return answer;
        };
        TWBrowser browser(program_->Settings(), nullptr, true);
        browser.Navigate(QStringLiteral("http://capitalcity.arenagame.com/main.pl"));
        QVERIFY(WaitLoaded(browser));
        Eval(browser.Page(), QStringLiteral(
            "(function(){var f=document.createElement('form');f.method='post';f.action='/light.pl';"
            "f.acceptCharset='windows-1251';var i=document.createElement('input');i.type='hidden';i.name='target';"
            "i.value='%1';f.appendChild(i);document.body.appendChild(f);f.submit();})();true").arg(kLogin));
        QVERIFY(WaitLoaded(browser));
        CSelfCastGuard::Ask = previous;
        QCOMPARE(asked, 1);
        const QString text = Eval(browser.Page(), QStringLiteral("document.body?document.body.innerText:''")).toString();
        QCOMPARE(text.contains(QStringLiteral("Request refused")), !answer);
    }

    void formLoginFillsTheGamesStartPage() {
        // With direct entry off the client opens the city's start page and fills its form once.
        (*program_->Settings()).directEnter = 0;
        Main()->LoginWithAccount(1);
        (*program_->Settings()).directEnter = 1;
        QCOMPARE(Main()->LoginState(), 1);
        QVERIFY(QTest::qWaitFor([&] { return program_->Objects()->Session().characterName == "Second"; }, kPageWait));
        QCOMPARE(Main()->LoginState(), 0);
        QVERIFY(Main()->MainBrowser()->LocationAddress().contains(QStringLiteral("/buttons.pl?battle")));
        // Back to the first account for the rest.
        Main()->LoginWithAccount(0);
        const std::string first = Cp1251::FromUtf8(kLogin.toUtf8().toStdString());
        QVERIFY(QTest::qWaitFor([&] { return program_->Objects()->Session().characterName == first; }, kPageWait));
    }

    void blockedHostIsRefused() {
        TWBrowser browser(program_->Settings(), nullptr, true);
        browser.Navigate(QStringLiteral("http://blocked.arenagame.com/index.html"));
        QVERIFY(WaitLoaded(browser));
        const QString text = Eval(browser.Page(), QStringLiteral("document.body?document.body.innerText:''")).toString();
        QVERIFY2(text.contains(QStringLiteral("Host blocked")), qPrintable(text));
        // A host that is not on the list still loads.
        browser.Navigate(QStringLiteral("http://www.arenagame.com/"));
        QVERIFY(WaitLoaded(browser));
        QVERIFY(!Eval(browser.Page(), QStringLiteral("document.body.innerText")).toString().contains(QStringLiteral("Host blocked")));
    }

    void aCacheFolderChosenWhileRunningTakesTheNextPicture() {
        // The picture is one no page of this run has shown (a picture already held in memory
        // is served from there).
        const QString key = QStringLiteral("/img.arenagame.com/i/smile/angry.gif");
        const std::string before = program_->Settings()->cacheDir;
        QVERIFY(!QFileInfo::exists(QString::fromStdString(before) + key));
        const QString folder = home_.filePath(QStringLiteral("pictures-moved"));
        QVERIFY(program_->Settings()->Set("cache/dir", folder.toStdString()));
        {
            TWBrowser browser(program_->Settings(), nullptr, true);
            browser.Navigate(QStringLiteral("http://img.arenagame.com/i/smile/angry.gif"));
            QVERIFY(WaitLoaded(browser));
        }
        QVERIFY2(QTest::qWaitFor([&] { return QFileInfo::exists(folder + key); }, kPageWait), qPrintable(folder + key));
        QVERIFY(!QFileInfo::exists(QString::fromStdString(before) + key));
        QVERIFY(program_->Settings()->Set("cache/dir", before));
    }

    // The proxy chosen in the settings of a running client carries its next page and its own
    // requests; switched off, the client's route is its own again.
    void anUpstreamProxyChosenWhileRunningCarriesTheNextPage() {
        RecordingRelay relay(demo_.Port());
        QVERIFY(relay.Listen());
        TMyRegistry& settings = *program_->Settings();
        const std::string host = settings.proxyHost, port = std::to_string(settings.proxyPort);
        QVERIFY(settings.Set("Proxy/host", "127.0.0.1"));
        QVERIFY(settings.Set("Proxy/port", std::to_string(relay.Port())));
        QVERIFY(settings.Set("Proxy/enabled", "1"));
        QVERIFY(HttpSession::Open().ProxyUrl().find(std::to_string(relay.Port())) != std::string::npos);
        {
            TWBrowser browser(program_->Settings(), nullptr, true);
            browser.Navigate(QStringLiteral("http://www.arenagame.com/"));
            QVERIFY(WaitLoaded(browser));
            QVERIFY(!Eval(browser.Page(), QStringLiteral("document.body.innerText")).toString().isEmpty());
        }
        QVERIFY2(relay.requests.filter(QStringLiteral("http://www.arenagame.com/")).size() >= 1,
                 qPrintable(relay.requests.join(QStringLiteral(" | "))));

        QVERIFY(settings.Set("Proxy/enabled", "0"));
        QVERIFY(HttpSession::Open().ProxyUrl().find(std::to_string(relay.Port())) == std::string::npos);
        QVERIFY(settings.Set("Proxy/host", host));
        QVERIFY(settings.Set("Proxy/port", port));
        // The demo site's route, as the test program set it at start.
        QV_SetUpstreamProxy("127.0.0.1", demo_.Port());
        HttpSession::Open().SetProxy(true, "127.0.0.1", demo_.Port());
    }

    void gameImageIsCachedThenServedFromTheCache() {
        const QString image = QStringLiteral("http://img.arenagame.com/i/fav.gif");
        const QString imageProbe = QStringLiteral("document.images.length?document.images[0].naturalWidth:0");
        {
            TWBrowser browser(program_->Settings(), nullptr, true);
            browser.Navigate(image);
            QVERIFY(WaitLoaded(browser));
            QVERIFY(Eval(browser.Page(), imageProbe).toInt() > 0);
        }
        const QString cached = QString::fromStdString((*program_->Settings()).cacheDir) + QStringLiteral("/img.arenagame.com/i/fav.gif");
        QVERIFY2(QTest::qWaitFor([&] { return QFileInfo::exists(cached); }, kPageWait), qPrintable(cached));

        // With the game site gone, the cached picture still shows and an uncached one does not.
        demo_.Process().kill();
        QVERIFY(demo_.Process().waitForFinished(10000));
        TWBrowser again(program_->Settings(), nullptr, true);
        again.Navigate(image);
        QVERIFY(WaitLoaded(again));
        QVERIFY(Eval(again.Page(), imageProbe).toInt() > 0);
        again.Navigate(QStringLiteral("http://img.arenagame.com/i/smile/sad.gif"));
        WaitLoaded(again);
        QCOMPARE(Eval(again.Page(), imageProbe).toInt(), 0);

        // Emptying the image cache removes the picture and says how much went.
        const QString message = CInterception::ClearImageCacheFolder(QString::fromStdString((*program_->Settings()).cacheDir));
        QVERIFY2(message.contains(QStringLiteral("Удалено файлов: ")) && !message.contains(QStringLiteral("файлов: 0")),
                 qPrintable(message));
        QVERIFY(!QFileInfo::exists(cached));
    }

    void mainWindowScreenshot() {
        Main()->Tabs()->setCurrentIndex(0);
        Main()->resize(1000, 700);
        QTest::qWait(1500);
        const QString path = QStringLiteral(QV_BINARY_DIR "/e2e-main-window.png");
        QVERIFY(Main()->grab().save(path));
        QVERIFY(QFileInfo(path).size() > 0);
    }

    void closingTheProgramSavesUsersXml() {
        Main()->showNormal();
        Main()->setGeometry(20, 30, 900, 650);
        QTest::qWait(200);
        Main()->Frame().RequestExit();
        QVERIFY(QTest::qWaitFor([&] { return !Main()->isVisible(); }, kPageWait));
        program_->Shutdown();
        const QString users = QString::fromUtf8(Cp1251::ToUtf8(ReadFile(home_.filePath(QStringLiteral("inf/users.xml"))).toStdString()).c_str());
        QVERIFY2(users.contains(QStringLiteral("windowWidth=\"900\"")), qPrintable(users.left(600)));
        QVERIFY(users.contains(kLogin));
        QVERIFY(users.contains(QStringLiteral("blocked.arenagame.com")));
    }

    void signalsCloseTheProgramNormally_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << static_cast<int>(SIGTERM);
        QTest::newRow("SIGINT") << static_cast<int>(SIGINT);
    }

    void signalsCloseTheProgramNormally() {
        QFETCH(int, signal);
        QTemporaryDir home(QStringLiteral(QV_BINARY_DIR "/e2e-signal-XXXXXX"));
        // A bare data file: the program writes every setting into it when it saves at exit.
        WriteFile(home.filePath(QStringLiteral("inf/users.xml")),
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<base><users/></base>");
        QProcess quovant;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUOVANT_HOME"), home.path());
        env.remove(QStringLiteral("QUOVANT_PROXY"));
        quovant.setProcessEnvironment(env);
        quovant.setProgram(QStringLiteral(QV_PROGRAM_BIN));
        quovant.start();
        QVERIFY(quovant.waitForStarted(10000));
        // Running: the engine has made its storage below the data folder.
        QVERIFY(QTest::qWaitFor([&] { return QDir(home.filePath(QStringLiteral("engine"))).exists(); }, kPageWait));
        QTest::qWait(2000);
        ::kill(static_cast<pid_t>(quovant.processId()), signal);
        QVERIFY(quovant.waitForFinished(30000));
        QCOMPARE(quovant.exitStatus(), QProcess::NormalExit);
        QCOMPARE(quovant.exitCode(), 0);
        const QByteArray users = ReadFile(home.filePath(QStringLiteral("inf/users.xml")));
        QVERIFY2(users.contains("<settings>") && users.contains("windowWidth="), users.constData());
    }

    void cleanupTestCase() {
        if (program_) program_->Shutdown();
        demo_.Stop();
    }
};

QV_TEST_CLASS(ClientEndToEndTest)

#include "ClientEndToEndTest.moc"
