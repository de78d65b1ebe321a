// The scripts the client puts into game pages, run in a real JavaScript engine: the battle
// screen's hooks that feed the battle diary, whatever order the game's answer holds its nodes
// in, and the page library's list of effects with their times.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJSEngine>
#include <QJSValue>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battles/CBattleDiary.h"
#include "core/Cp1251.h"
#include "pages/PageRewriters.h"
#include "pages/PageSnapshot.h"

using namespace qv;

namespace {

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "qv_browser_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

QString U(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }

// A battle screen shaped like the game's: Init takes the battle's number, Apply walks the nodes
// of one answer of the server.
const char* const kBattleScreen = R"(
function BattleScreen() { this.bInBattle = false; this.nBattle = ''; }
BattleScreen.prototype.ObjectByXML = function( oNode ) { return oNode; };
BattleScreen.prototype.Node = function( oNode ) { return oNode; };
BattleScreen.prototype.Init = function Init( sScript ) {
  this.nBattle = sScript;
  if( !this.bInBattle ) { this.bInBattle = true; }
};
BattleScreen.prototype.Apply = function( Sender, oRoot ) {
  for( var i = 0; i < oRoot.childNodes.length; i++ ) {
    var oNode = oRoot.childNodes[ i ];
    oNode = Sender.ObjectByXML( oNode );
    switch( oNode.type ) {
      case "message":
        break;
      case "logs":
        break;
    }
  }
};
var calls = [];
var external = {
  UpdateBattle: function () { calls.push(Array.prototype.slice.call(arguments).map(String)); },
  AddEvent: function () {}
};
var Battle = new BattleScreen();
var me = { type: 'user', sName: 'Лучник', nHP: 240 };
var foe = { type: 'user', sName: 'Страж ворот', nHP: 0, enemy: 1 };
function Logs(winner) {
  var l = [ 'Страж ворот ударил в грудь: -30', 'Бой закончен. Победа за ' + winner + '.' ];
  l.type = 'logs';
  return l;
}
function Message(won) {
  return { type: 'message', message: 'Бой закончен. Всего вами нанесено урона: <b>510 HP</b>. ' +
           (won ? 'Получено' : 'Потеряно') + ' опыта: <b>44</b>.' };
}
function Answer(battle, nodes) { Battle.Init(battle); Battle.Apply(Battle, { childNodes: nodes }); }
)";

// One battle screen with the client's hooks, in an engine of its own, and an empty diary that
// takes the calls the screen makes.
class BattleScreenRun {
public:
    explicit BattleScreenRun(const std::string& name) {
        PageSnapshot snapshot;
        snapshot.reminder = 1;
        FinishPageSnapshot(snapshot);
        std::string page = Cp1251::FromUtf8(kBattleScreen);
        RewritePage(page, pkBattleHtml, snapshot, nullptr);
        const QJSValue loaded = engine_.evaluate(U(Cp1251::ToUtf8(page)));
        EXPECT_FALSE(loaded.isError()) << loaded.toString().toStdString();
        dir_ = std::filesystem::path(QV_BINARY_DIR) / "page-scripts-test" / name;
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "daylogs");
        EXPECT_TRUE(diary_.Open(dir_.string()));
    }

    // Runs the answers and hands the calls the page made to the diary, as the main window does.
    std::vector<std::vector<std::string>> Run(const std::string& answers) {
        const QJSValue r = engine_.evaluate(U(answers));
        EXPECT_FALSE(r.isError()) << r.toString().toStdString() << " in " << answers;
        std::vector<std::vector<std::string>> calls;
        const QJSValue list = engine_.globalObject().property(QStringLiteral("calls"));
        for (int i = 0; i < list.property(QStringLiteral("length")).toInt(); ++i) {
            std::vector<std::string> call;
            for (int j = 0; j < 6; ++j)
                call.push_back(list.property(static_cast<quint32>(i)).property(static_cast<quint32>(j)).toString().toStdString());
            calls.push_back(call);
            diary_.Record(Cp1251::FromUtf8(call[0]), call[1], call[2], call[3], call[4], call[5], 1);
        }
        return calls;
    }
    CBattleDiary& Diary() { return diary_; }

private:
    QCoreApplication& app_ = App();  // before the engine, which needs it
    QJSEngine engine_;
    std::filesystem::path dir_;
    CBattleDiary diary_;
};

// The game's answer may carry the closing message before or after the log lines, in one answer
// or in two: the diary gets the battle once, with its outcome, every time.
TEST(BattleScript, EveryOrderOfMessageAndLogsRecordsTheOutcome) {
    struct Case {
        const char* what;
        std::string answers;
        const char* outcome;  // the diary's "win" of the battle
    };
    const std::vector<Case> cases = {
        {"message, then logs", "Answer('1765000000.11', [me, foe, Message(true), Logs('Лучник')]);", "yes"},
        {"logs, then message", "Answer('1765000000.12', [me, foe, Logs('Лучник'), Message(true)]);", "yes"},
        {"message in one answer, logs in the next",
         "Answer('1765000000.13', [me, Message(true)]); Answer('1765000000.13', [me, Logs('Лучник')]);", "yes"},
        {"logs in one answer, message in the next",
         "Answer('1765000000.14', [me, Logs('Лучник')]); Answer('1765000000.14', [me, Message(true)]);", "yes"},
        {"a loss, logs first", "Answer('1765000000.15', [me, foe, Logs('Страж ворот'), Message(false)]);", "no"},
        {"a loss, message first", "Answer('1765000000.16', [me, foe, Message(false), Logs('Страж ворот')]);", "no"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleScreenRun screen("order" + std::to_string(++n));
        const auto calls = screen.Run(c.answers);
        ASSERT_EQ(calls.size(), 2u);
        // First the record with the battle's number, damage, hit points and experience...
        EXPECT_EQ(calls[0][0], "Лучник");
        EXPECT_NE(calls[0][1], "");
        EXPECT_EQ(calls[0][2], "510");
        EXPECT_EQ(calls[0][3], "240");
        // A loss hands its experience over negative, so the diary does not take it for a win.
        EXPECT_EQ(calls[0][4], std::string(c.outcome) == "yes" ? "44" : "-44");
        EXPECT_EQ(calls[0][5], "-");
        // ...then its outcome, which completes it.
        EXPECT_EQ(calls[1][1], "");
        EXPECT_EQ(calls[1][5], std::string(c.outcome) == "yes" ? "yes" : "no");
        pugi::xml_node battle = screen.Diary().Root().find_node([](pugi::xml_node n) { return std::string(n.name()) == "battle"; });
        ASSERT_TRUE(battle);
        EXPECT_FALSE(screen.Diary().InProgress());
        // A won battle's experience makes it "yes"; a loss keeps the outcome the logs gave.
        EXPECT_STREQ(battle.attribute("win").value(), std::string(c.outcome) == "yes" ? "yes" : "no");
        EXPECT_EQ(CBattleDiary::TotalsOf(screen.Diary().Root()).wins, std::string(c.outcome) == "yes" ? 1 : 0);
    }
}

// An outcome waits only for its own battle: the log lines of one battle never complete the
// record of the next, and a repeated message or log line adds nothing.
TEST(BattleScript, AnOutcomeBelongsToItsOwnBattle) {
    BattleScreenRun screen("own-battle");
    const auto calls = screen.Run("Answer('1765000000.21', [me, Logs('Лучник')]);"
                           "Answer('1765000000.22', [me, Message(true)]);"
                           "Answer('1765000000.22', [me, Logs('Лучник'), Logs('Лучник')]);");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0][1], "1765000000.22");
    EXPECT_EQ(calls[1][5], "yes");
    // The held outcome of the first battle never came out.
    EXPECT_EQ(CBattleDiary::TotalsOf(screen.Diary().Root()).wins, 1);
}

// The page library's effects: named without the item's count, each once, its time counted
// from when it was taken, gone when it has run out.
class EffectsScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile f(QStringLiteral(QV_RESOURCES_DIR "/html/main_frame.htm"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString library = QString::fromUtf8(f.readAll());
        library.remove(QStringLiteral("<script type=\"text/javascript\">")).remove(QStringLiteral("</script>"));
        const QJSValue r = engine_.evaluate(QStringLiteral(
            "var top = this; var frames = {}; var lines = []; var status = [];"
            "var document = { getElementsByTagName: function () { return []; } };"
            "var external = { UpdateMana: function () { status.push(['mana'].concat(Array.prototype.slice.call(arguments))); },"
            "                 UpdateHP: function () { status.push(['hp'].concat(Array.prototype.slice.call(arguments))); } };"
            "function am(line, kind) { lines.push(String(line)); }"
            "function setMana(now, max, speed, tick) {} function setHP(now, max, speed, tick) {}"
            "var clock = 1000000;") + library +
            QStringLiteral(";QV.Notify.now = function () { return clock; };"));
        ASSERT_FALSE(r.isError()) << r.toString().toStdString();
    }
    QString Eval(const QString& script) {
        const QJSValue r = engine_.evaluate(script);
        EXPECT_FALSE(r.isError()) << r.toString().toStdString();
        return r.toString();
    }
    QString Shown() { return Eval(QStringLiteral("lines=[];QV.Notify.Show();lines.join('|')")); }

    QCoreApplication& app_ = App();  // before the engine, which needs it
    QJSEngine engine_;
};

TEST_F(EffectsScriptTest, EffectsKeepTheirTimeAndGoWhenItRunsOut) {
    EXPECT_EQ(Shown(), QStringLiteral("<font color=red>Нет действующих эффектов.</font>"));
    // Two copies of one elixir and a second one later: one line, its time from the last.
    Eval(QStringLiteral("QV.Notify.Add('Эликсир силы (x5)', 30); clock += 10 * 60000;"
                        "QV.Notify.Add('Эликсир силы (x4)', 30); QV.Notify.Add('Зелье ловкости', 5);"));
    EXPECT_EQ(Shown(), QStringLiteral("<font color=red>Действующие эффекты: Эликсир силы: ещё 30 мин.; "
                                      "Зелье ловкости: ещё 5 мин.</font>"));
    // Five minutes on the short one is over; the long one counts down.
    Eval(QStringLiteral("clock += 5 * 60000;"));
    EXPECT_EQ(Shown(), QStringLiteral("<font color=red>Действующие эффекты: Эликсир силы: ещё 25 мин.</font>"));
    EXPECT_EQ(Eval(QStringLiteral("QV.Notify.effects.length")), QStringLiteral("1"));
    // An effect without a known time stays without one, until it comes with a time.
    Eval(QStringLiteral("QV.Notify.Add('Свиток защиты', 0);"));
    EXPECT_TRUE(Shown().contains(QStringLiteral("Свиток защиты</font>")));
    Eval(QStringLiteral("QV.Notify.Add('Свиток защиты', 2); clock += 25 * 60000;"));
    EXPECT_EQ(Shown(), QStringLiteral("<font color=red>Нет действующих эффектов.</font>"));
}

// Drinking from the quick-use menu: the time the inventory page named reaches the list; the
// page's mana report reaches the client like its hit points.
TEST_F(EffectsScriptTest, DrinkingAndManaReachTheClient) {
    Eval(QStringLiteral("QV.loadPage = function () {}; QV.drinkElixir('elixir_str', 'Эликсир силы (x5)', 30);"
                        "QV.drinkElixir('elixir_hp', 'Зелье здоровья');"));
    EXPECT_EQ(Shown(), QStringLiteral("<font color=red>Действующие эффекты: Эликсир силы: ещё 30 мин.; "
                                      "Зелье здоровья</font>"));
    Eval(QStringLiteral("top.setMana(80, 120, 100, 12); top.setHP(240, 360);"));
    EXPECT_EQ(Eval(QStringLiteral("status.map(function (s) { return s.join(','); }).join('|')")),
              QStringLiteral("mana,80,120,100,12|hp,240,360,100,12"));
}

}  // namespace
