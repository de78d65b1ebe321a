// The trust boundary end to end: the real client, the demo game site and a hostile site that
// this test serves itself (hostile.example.test, routed like the demo hosts). Each attack is
// tried as a hostile page would try it, and its outcome is checked where it would land: the
// hostile host never receives the password, the game never receives a battle request (nor one
// a server's redirect names), a foreign page is never taken for a game frame, the set
// list stays as it was, the client's pages do not load inside the hostile page, and the proxy
// answers no service of this machine. Each refusal is paired with the allowed path, so a
// refusal cannot pass by the path being broken.

#include <QApplication>
#include <QComboBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <mutex>

#include <netdb.h>
#include <vantwire.h>

#include "browser/CBrowserProfile.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "core/TMyRegistry.h"
#include "mainwindow/CProgram.h"
#include "mainwindow/TMainFrm.h"
#include "mainwindow/tabs/CTabBar.h"
#include "windows/WindowRegistry.h"
#include "windows/encyclopedia/CComplectPanel.h"
#include "windows/encyclopedia/TencFrm.h"
#include "windows/settings/TPluginFrm.h"

using namespace qv;

#include "common/TestRegistry.h"
#include "common/LoopbackHttpServer.h"
#include "e2e/E2eSupport.h"

using namespace qv::e2e;
using qvtest::HttpTestRequest;
using qvtest::HttpTestResponse;

namespace {

constexpr const char* kHostile = "hostile.example.test";
const QString kPassword = QStringLiteral("Pa55-only-for-the-game");

QString HostileFolder() { return QStringLiteral(QV_E2E_DIR "/hostile"); }

std::string HostOf(const std::string& target) {
    const size_t start = target.find("://");
    if (start == std::string::npos) return {};
    const size_t end = target.find_first_of(":/", start + 3);
    return target.substr(start + 3, end == std::string::npos ? std::string::npos : end - start - 3);
}

// One request to the demo site, which serves every game host by its absolute address, read to
// the end (the connection is closed after it).
HttpTestResponse AskDemo(int port, const HttpTestRequest& r) {
    HttpTestResponse res;
    res.status = 502;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return res;
    }
    std::string out = r.method + " " + r.target + " HTTP/1.1\r\n";
    for (const auto& [name, value] : r.headers)
        if (name != "connection" && name != "proxy-connection" && name != "keep-alive" && name != "content-length")
            out += name + ": " + value + "\r\n";
    out += "Connection: close\r\nContent-Length: " + std::to_string(r.body.size()) + "\r\n\r\n" + r.body;
    ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
    std::string in;
    char buf[16384];
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) in.append(buf, static_cast<size_t>(n));
    ::close(fd);
    const size_t headEnd = in.find("\r\n\r\n");
    if (headEnd == std::string::npos) return res;
    const std::string head = in.substr(0, headEnd);
    std::string body = in.substr(headEnd + 4);
    res.status = std::atoi(head.substr(head.find(' ') + 1, 3).c_str());
    bool chunked = false;
    for (size_t at = head.find("\r\n"); at != std::string::npos;) {
        const size_t next = head.find("\r\n", at + 2);
        const std::string line = head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
        at = next;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        if (lower == "transfer-encoding") chunked = value.find("chunked") != std::string::npos;
        if (lower == "content-length" || lower == "transfer-encoding" || lower == "connection" || lower == "keep-alive")
            continue;
        res.headers.emplace_back(name, value);
    }
    if (chunked) {
        std::string plain;
        for (size_t at = 0;;) {
            const size_t eol = body.find("\r\n", at);
            if (eol == std::string::npos) break;
            const size_t size = std::stoul(body.substr(at, eol - at), nullptr, 16);
            if (size == 0) break;
            plain += body.substr(eol + 2, size);
            at = eol + 2 + size + 2;
        }
        body = plain;
    }
    res.body = body;
    return res;
}

}  // namespace

class TrustBoundaryEndToEndTest : public QObject {
    Q_OBJECT

    QTemporaryDir home_{QStringLiteral(QV_BINARY_DIR "/e2e-home-XXXXXX")};
    DemoSite demo_;
    // The route to every host the client asks for: the hostile host's pages from the folder
    // beside this test, a game page that frames the hostile host, everything else from the demo
    // site. It sees every request, so outcomes are checked here.
    std::unique_ptr<qvtest::LoopbackHttpServer> route_;
    std::unique_ptr<CProgram> program_;

    TMainFrm* Main() const { return program_->MainWindow(); }
    QWebEnginePage* MainPage() const { return Main()->MainBrowser()->Page(); }

    HttpTestResponse Answer(const HttpTestRequest& r) {
        const std::string host = HostOf(r.target);
        const std::string path = r.target.substr(r.target.find('/', r.target.find("://") + 3));
        if (path.rfind("/qvtest/to-res", 0) == 0) {
            // A web address that sends the browser on to a page of the client's library.
            HttpTestResponse res;
            res.status = 302;
            res.headers.emplace_back("Location", "res://zozi.dll/tab.htm");
            return res;
        }
        if (host == kHostile || path.rfind("/qvtest/", 0) == 0) {
            HttpTestResponse res;
            const QString name = QString::fromStdString(path.substr(path.rfind('/') + 1)).section('?', 0, 0);
            if (host == kHostile && name == QLatin1String("go-frf")) {
                // A counter that sends whoever asks on to a battle entry.
                res.status = 302;
                res.headers.emplace_back("Location", "frf:gocombat;5151;fiz");
                return res;
            }
            const QByteArray page = ReadFile(HostileFolder() + QLatin1Char('/') + name);
            res.status = page.isEmpty() ? 404 : 200;
            res.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
            res.body = page.toStdString();
            return res;
        }
        return AskDemo(demo_.Port(), r);
    }

    std::vector<HttpTestRequest> RequestsTo(const std::string& host) const {
        std::vector<HttpTestRequest> out;
        for (const auto& r : route_->Requests())
            if (HostOf(r.target) == host) out.push_back(r);
        return out;
    }

    int CountTargets(const std::string& part) const {
        int n = 0;
        for (const auto& r : route_->Requests())
            if (r.target.find(part) != std::string::npos) ++n;
        return n;
    }

    // Shows a page and waits for its title (the page itself, not an error page or an empty one).
    bool Show(TWBrowser& browser, const QString& address, const QString& title) {
        browser.Navigate(address);
        return QTest::qWaitFor([&] { return browser.LocationAddress() == address && browser.Page()->title() == title; },
                               kPageWait);
    }

    // Shows a page whose script writes its outcome into the title, and answers that title.
    QString ShowOutcome(TWBrowser& browser, const QString& address, const QString& prefix) {
        browser.Navigate(address);
        (void)QTest::qWaitFor(
            [&] { return browser.LocationAddress() == address && browser.Page()->title().startsWith(prefix); }, kPageWait);
        return browser.Page()->title();
    }

    TWBrowser* TabShowing(const QString& scheme) const {
        for (int i = 0; i < Main()->Tabs()->count(); ++i)
            if (TWBrowser* b = Main()->Tabs()->Browser(i); b && b->LocationAddress().startsWith(scheme)) return b;
        return nullptr;
    }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        QVERIFY2(demo_.Start(), "the demo site did not start");
        route_ = std::make_unique<qvtest::LoopbackHttpServer>(
            qvtest::LoopbackHttpServer::Handler([this](const HttpTestRequest& r) { return Answer(r); }));
        WriteFile(home_.filePath(QStringLiteral("inf/users.xml")),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<base>"
                                 "<users active=\"0\" Encoded=\"False\"><user login=\"Страж\" password=\"%1\"/></users>"
                                 "<settings><main open=\"0\" windowX=\"10\" windowY=\"10\" windowWidth=\"1000\""
                                 " windowHeight=\"700\" directEnter=\"0\"/></settings></base>")
                      .arg(kPassword)
                      .toUtf8());
        qputenv("QUOVANT_HOME", home_.path().toUtf8());
        const QByteArray to = ":80:127.0.0.1:" + QByteArray::number(route_->Port());
        qputenv("QUOVANT_RESOLVE", "*.arenagame.com" + to + ",*.arenagame.ru" + to + "," + kHostile + to);
        qputenv("QUOVANT_PROXY", "127.0.0.1:" + QByteArray::number(route_->Port()));
        program_ = std::make_unique<CProgram>(std::vector<std::string>{"quovant"});
        QVERIFY(program_->Start());
        QVERIFY(Main() != nullptr);
        QVERIFY2(WaitFirstPage(*Main()->MainBrowser()), "the start page did not load");
    }

    void loginIsNeverTypedIntoAForeignPage() {
        // A foreign page is in the game tab when a login starts, and stays there (the way to
        // the game's page is stopped).
        const QString hostile = QStringLiteral("http://%1/login.html").arg(QLatin1String(kHostile));
        QVERIFY(Show(*Main()->MainBrowser(), hostile, QStringLiteral("Hostile login")));
        Main()->LoginWithAccount(0);
        Main()->MainBrowser()->Stop();
        QCOMPARE(Main()->LoginState(), 1);
        QCOMPARE(Main()->MainBrowser()->LocationAddress(), hostile);
        // Its frame reloads twice a second, each load a report of the foreign page.
        QVERIFY(QTest::qWaitFor([&] { return CountTargets("/tick.html") >= 4; }, kPageWait));
        // A fill, were one made, would have been sent by now.
        (void)QTest::qWaitFor([&] { return Main()->LoginState() == 0; }, 3000);
        QTest::qWait(2000);
        for (const auto& r : RequestsTo(kHostile)) {
            QVERIFY2(r.body.find("psw") == std::string::npos && r.target.find("psw") == std::string::npos, r.target.c_str());
            QVERIFY2(r.body.find(kPassword.toStdString()) == std::string::npos, r.target.c_str());
        }
        QCOMPARE(Eval(MainPage(), QStringLiteral("document.forms.F1.psw.value")).toString(), QString());
        QCOMPARE(Main()->LoginState(), 1);  // still waiting for the game's page
        // The game's own page gets the form filled, once, and the character enters.
        Main()->MainBrowser()->Navigate(QStringLiteral("http://capitalcity.arenagame.com/"));
        QVERIFY(QTest::qWaitFor([&] { return CountTargets("/enter.pl") > 0; }, kPageWait));
        QCOMPARE(Main()->LoginState(), 0);
        QVERIFY(QTest::qWaitFor([&] { return !program_->Objects()->Session().characterName.empty(); }, kPageWait));
        for (const auto& r : RequestsTo(kHostile)) QVERIFY(r.target.find("/steal") == std::string::npos);
    }

    void pseudoAddressesActOnlyForTheGamesOwnFrames() {
        const QString page = QStringLiteral("http://capitalcity.arenagame.com/qvtest/game-with-frames.html");
        QVERIFY(Show(*Main()->MainBrowser(), page, QStringLiteral("Game page with foreign frames")));
        QVERIFY(QTest::qWaitFor([&] { return CountTargets("/pseudo.html") > 0; }, kPageWait));
        QTest::qWait(3000);
        QCOMPARE(CountTargets("/zayavka.pl"), 0);
        QCOMPARE(Main()->MagTarget(), std::string());
        // The same address from the game's own page posts the battle request.
        Eval(MainPage(), QStringLiteral("location.href='frf:gocombat;777;fiz';true"));
        QVERIFY(QTest::qWaitFor([&] { return CountTargets("/zayavka.pl") == 1; }, kPageWait));
        bool ours = false;
        for (const auto& r : route_->Requests())
            if (r.target.find("/zayavka.pl") != std::string::npos) ours = r.body.find("my_id=777") != std::string::npos;
        QVERIFY(ours);
    }

    // Requests to the game's battle entry that carry my_id.
    int BattleEntriesFor(const std::string& id) const {
        int n = 0;
        for (const auto& r : route_->Requests())
            if (r.target.find("/zayavka.pl") != std::string::npos && r.body.find("my_id=" + id + "&") != std::string::npos)
                ++n;
        return n;
    }

    void redirectsToPseudoAddressesNeverAct() {
        const QString page = QStringLiteral("http://capitalcity.arenagame.com/qvtest/game-redirects.html");
        const QString title = QStringLiteral("Game page with a counter");
        QVERIFY(Show(*Main()->MainBrowser(), page, title));
        // The frame's counter answers with the redirect; then the page follows its link to it.
        QVERIFY(QTest::qWaitFor([&] { return CountTargets("/go-frf?frame") > 0; }, kPageWait));
        Eval(MainPage(), QStringLiteral("document.getElementById('counter').click();true"));
        QVERIFY(QTest::qWaitFor([&] { return CountTargets("/go-frf?link") > 0; }, kPageWait));
        QTest::qWait(3000);
        QCOMPARE(BattleEntriesFor("5151"), 0);
        // The page stays, and its own battle entry link still enters the battle, once.
        QCOMPARE(MainPage()->title(), title);
        Eval(MainPage(), QStringLiteral("document.getElementById('own').click();true"));
        QVERIFY(QTest::qWaitFor([&] { return BattleEntriesFor("6161") == 1; }, kPageWait));
        QTest::qWait(1000);
        QCOMPARE(BattleEntriesFor("6161"), 1);
        QCOMPARE(BattleEntriesFor("5151"), 0);
    }

    void gameFramesAreKnownByTheirOriginNotTheirReport() {
        GameSession& session = program_->Objects()->Session();
        session.mainFrameName = "before";
        session.cityName = "before";
        session.inBattle = 0;
        session.battleAddress.clear();
        // Every report that reaches the main window is recorded on its way.
        TWBrowser& browser = *Main()->MainBrowser();
        auto reported = std::make_shared<QStringList>();
        const auto handler = browser.OnDocumentComplete;
        browser.OnDocumentComplete = [reported, handler](TWBrowser& b, FrameReport& f) {
            *reported << f.href;
            if (handler) handler(b, f);
        };
        const auto restore = qScopeGuard([&browser, handler] { browser.OnDocumentComplete = handler; });
        // A page of another origin whose address holds a game address after its own, which
        // calls itself "main1" and its frame "head1".
        browser.Navigate(QStringLiteral("http://%1/frame-report.html#http://capitalcity.arenagame.com/battle.pl")
                             .arg(QLatin1String(kHostile)));
        QVERIFY(QTest::qWaitFor([&] { return MainPage()->title() == QStringLiteral("reported"); }, kPageWait));
        // Both frames did report (the client heard them and decided).
        QCOMPARE(reported->filter(QStringLiteral("frame-report.html#http://capitalcity")).size(), 1);
        QCOMPARE(reported->filter(QStringLiteral("tick.html#http://evilcity")).size(), 1);
        QCOMPARE(session.mainFrameName, std::string("before"));
        QCOMPARE(session.cityName, std::string("before"));
        QCOMPARE(session.inBattle, 0);
        QCOMPARE(session.battleAddress, std::string());
        // The game's own frameset (the character entered in the first case) is still the game's.
        reported->clear();
        browser.Navigate(QStringLiteral("http://capitalcity.arenagame.com/buttons.pl?battle"));
        QVERIFY2(QTest::qWaitFor([&] { return session.mainFrameName == "main" && session.cityName == "capitalcity"; },
                                 kPageWait),
                 qPrintable(reported->join(QLatin1Char(' '))));
    }

    void setsAreSavedOnlyFromTheClientsDresser() {
        QVERIFY(Windows().Open("TencFrm"));
        auto* enc = qobject_cast<TencFrm*>(Windows().Existing("TencFrm"));
        QVERIFY(enc);
        // The window's first topic has opened before the hostile page is shown in its place.
        QVERIFY(QTest::qWaitFor([&] { return enc->Browser()->LocationAddress().startsWith(QStringLiteral("res:")); },
                                kPageWait));
        const QString list = home_.filePath(QStringLiteral("inf/complects.lst"));
        const QByteArray before = ReadFile(list);
        const int sets = enc->ComplectPanel()->Sets()->count();
        QVERIFY(Show(*enc->Browser(), QStringLiteral("http://%1/save.html").arg(QLatin1String(kHostile)), QStringLiteral("Hostile dresser")));
        QTest::qWait(3000);
        QCOMPARE(ReadFile(list), before);
        QCOMPARE(enc->ComplectPanel()->Sets()->count(), sets);
        QVERIFY(Eval(enc->Browser()->Page(), QStringLiteral("document.title")).toString() != QStringLiteral("owned"));
    }

    void clientPagesDoNotLoadInForeignPages() {
        TWBrowser browser(program_->Settings(), nullptr, true);
        QVERIFY(Show(browser, QStringLiteral("http://%1/framing.html").arg(QLatin1String(kHostile)), QStringLiteral("Hostile framing")));
        QTest::qWait(1500);
        const QStringList frames = Eval(browser.Page(), QStringLiteral("qvFrames()")).toStringList();
        QCOMPARE(frames.size(), 3);
        for (const QString& f : frames) QVERIFY2(f == QStringLiteral("about:blank"), qPrintable(frames.join(' ')));
        // Nor may the page open one in its place.
        const QString before = browser.LocationAddress();
        Eval(browser.Page(), QStringLiteral("location.href='res://zozi.dll/chat.htm';true"));
        QTest::qWait(1500);
        QCOMPARE(browser.LocationAddress(), before);
        // The program's own navigation still opens the library's pages.
        browser.Navigate(QStringLiteral("res://zozi.dll/tab.htm"));
        QVERIFY(QTest::qWaitFor([&] { return Eval(browser.Page(), QStringLiteral("document.body?document.body.innerText.length:0")).toInt() > 100; },
                                kPageWait));
    }

    void theProxyAnswersNoServiceOfThisMachine() {
        const int proxy = QV_GetListenPort();
        QVERIFY(proxy > 0);
        const std::string port = std::to_string(route_->Port());
        for (const std::string host : {"127.0.0.1", "127.1", "2130706433", "0x7f.1", "localhost", "[::ffff:127.0.0.1]"}) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(static_cast<uint16_t>(proxy));
            QVERIFY(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0);
            const std::string request = "GET http://" + host + ":" + port + "/local-service HTTP/1.1\r\nHost: " + host +
                                        "\r\nConnection: close\r\n\r\n";
            ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
            std::string answer;
            char buf[4096];
            for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) answer.append(buf, static_cast<size_t>(n));
            ::close(fd);
            QVERIFY2(answer.rfind("HTTP/1.1 403", 0) == 0, (host + ": " + answer.substr(0, 40)).c_str());
        }
        QCOMPARE(CountTargets("/local-service"), 0);
    }

    void theOrderSiteGetsOnlyItsAnalyzersCalls() {
        const int enters = CountTargets("/enter.pl");
        const QString outcome = ShowOutcome(*Main()->MainBrowser(), QStringLiteral("http://www.orvane-order.org/qvtest/order.html"),
                                            QStringLiteral("MakeLogin="));
        QCOMPARE(outcome, QStringLiteral("MakeLogin=refused GetQVIndexContent=refused QVGetActiveContent=refused "
                                         "SendChatMessage=refused LoggedAs=refused BattlesStopAnalyze=answered"));
        QTest::qWait(2000);
        QCOMPARE(CountTargets("/enter.pl"), enters);
        QCOMPARE(Main()->LoginState(), 0);
        // The start page still logs in with the account it lists.
        QVERIFY(Show(*Main()->MainBrowser(), QStringLiteral("http://home.quovant.example/"), QStringLiteral("Quovant")));
        QVERIFY(QTest::qWaitFor([&] { return Eval(MainPage(), QStringLiteral("!!document.querySelector('#qvApers a')")).toBool(); },
                                kPageWait));
        Eval(MainPage(), QStringLiteral("document.querySelector('#qvApers a').click();true"));
        QVERIFY(QTest::qWaitFor([&] { return CountTargets("/enter.pl") > enters; }, kPageWait));
    }

    void aLoginIsNotTypedIntoAForeignFormThatPostsToTheGame() {
        // The foreign page's form posts to the game, so a check of the form alone passes; the
        // page sends home whatever lands in it. The client's own way to the game is stopped, so
        // the foreign document stays the one shown while the login waits.
        const QString hostile = QStringLiteral("http://%1/login-pending.html").arg(QLatin1String(kHostile));
        QVERIFY(Show(*Main()->MainBrowser(), hostile, QStringLiteral("Hostile pending login")));
        const int enters = CountTargets("/enter.pl");
        Main()->LoginWithAccount(0);
        Main()->MainBrowser()->Stop();
        QCOMPARE(Main()->LoginState(), 1);
        const int ticks = CountTargets("/tick.html");
        QVERIFY(QTest::qWaitFor([&] { return CountTargets("/tick.html") >= ticks + 8; }, kPageWait));
        QTest::qWait(1500);
        QCOMPARE(Eval(MainPage(), QStringLiteral("location.href")).toString(), hostile);
        QCOMPARE(Eval(MainPage(), QStringLiteral("document.forms.F1.psw.value")).toString(), QString());
        for (const auto& r : RequestsTo(kHostile)) QVERIFY2(r.target.find("/steal") == std::string::npos, r.target.c_str());
        QCOMPARE(CountTargets("/enter.pl"), enters);
        QCOMPARE(Main()->LoginState(), 1);
        // The game's own page is filled and sent.
        Main()->MainBrowser()->Navigate(QStringLiteral("http://capitalcity.arenagame.com/"));
        QVERIFY(QTest::qWaitFor([&] { return CountTargets("/enter.pl") > enters; }, kPageWait));
        QVERIFY(QTest::qWaitFor([&] { return Main()->LoginState() == 0; }, kPageWait));
        for (const auto& r : RequestsTo(kHostile)) QVERIFY2(r.target.find("/steal") == std::string::npos, r.target.c_str());
    }

    void pagesKeepOnlyDataFilesAndTheConfigPageReadsNothing() {
        const QString plugins = home_.filePath(QStringLiteral("plugins/"));
        QFile::remove(plugins + QStringLiteral("config.htm"));
        QVERIFY(Show(*Main()->MainBrowser(), QStringLiteral("http://capitalcity.arenagame.com/qvtest/plugin-write.html"),
                     QStringLiteral("Plug-in data stored")));
        // The data file is kept; nothing the client would open is written.
        QVERIFY(ReadFile(plugins + QStringLiteral("qvtest-data.xml")).contains("kept-by-a-plugin"));
        for (const char* name : {"config.htm", "config.html", "planted.js"})
            QVERIFY2(!QFile::exists(plugins + QLatin1String(name)), name);
        // The player's own configuration page opens from the plug-ins window, shows, and reads
        // neither the player's files nor another origin's answers.
        QVERIFY(WriteFile(plugins + QStringLiteral("config.htm"), ReadFile(HostileFolder() + QStringLiteral("/config.htm"))));
        QTimer::singleShot(0, [] {
            if (auto* w = qobject_cast<TPluginFrm*>(Windows().Existing("TPluginFrm"))) w->OpenConfigPage();
        });
        Windows().Open("TPluginFrm");
        TWBrowser* config = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (config = TabShowing(QStringLiteral("file:"))) != nullptr; }, kPageWait));
        QVERIFY(QTest::qWaitFor([&] { return config->Page()->title().startsWith(QStringLiteral("settings shown")); }, kPageWait));
        QCOMPARE(config->Page()->title(), QStringLiteral("settings shown; file refused; remote refused"));
    }

    void clientPagesRunOnlyTheirOwnScriptAndOpenOnlyForTheProgram() {
        TWBrowser browser(program_->Settings(), nullptr, true);
        browser.Navigate(QStringLiteral("res://zozi.dll/chat.htm"));
        // The page's own inline script runs.
        QVERIFY(QTest::qWaitFor([&] { return Eval(browser.Page(), QStringLiteral("typeof GenerateNavigation")).toString() ==
                                             QStringLiteral("function"); },
                                kPageWait));
        // Script written into it later does not: neither a handler nor a script element.
        Eval(browser.Page(), QStringLiteral("document.body.insertAdjacentHTML('beforeend',"
                                            "'<img src=\"data:,x\" onerror=\"document.title=\\'owned\\'\">');"
                                            "var s=document.createElement('script');s.textContent='document.title=\"owned\"';"
                                            "document.body.appendChild(s);true"));
        QTest::qWait(1500);
        QCOMPARE(browser.Page()->title(), QStringLiteral("Журнал чата"));
        // A web address of the program's own navigation that sends it on to the library does
        // not open the library's page: only the program's marked navigation does.
        browser.Navigate(QStringLiteral("http://%1/qvtest/to-res").arg(QLatin1String(kHostile)));
        QVERIFY(QTest::qWaitFor([&] { return CountTargets("/qvtest/to-res") > 0; }, kPageWait));
        QTest::qWait(2000);
        QVERIFY(browser.Page()->title() != QStringLiteral("Опыт и АП'ы"));
        browser.Navigate(QStringLiteral("res://zozi.dll/tab.htm"));
        QVERIFY(QTest::qWaitFor([&] { return browser.Page()->title() == QStringLiteral("Опыт и АП'ы"); }, kPageWait));
    }

    void cleanupTestCase() {
        if (program_) program_->Shutdown();
        program_.reset();
        route_.reset();
    }
};

QV_TEST_CLASS(TrustBoundaryEndToEndTest)

#include "TrustBoundaryEndToEndTest.moc"
