// Every option the player can change takes effect in the running client at once: a table of
// options, each set through the options table as the settings dialog and the menus do, with the
// effect looked for right after (no restart, no coarse "settings changed" call).
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <functional>

#include "browser/CBrowserProfile.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "chat/CChatHandler.h"
#include "core/CResource.h"
#include "core/Cp1251.h"
#include "core/CoreTestUtil.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/CProgramObjects.h"
#include "mainwindow/TMainFrm.h"
#include "mainwindow/panels/TMyTrayIcon.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/actions/CMainMenus.h"
#include "mainwindow/tabs/CTabBar.h"
#include "common/TestRegistry.h"

namespace qv {

class OptionsApplyTest : public QObject {
    Q_OBJECT

    // A running client on settings of its own, with a second tab open.
    struct Client {
        test::TempDir dir;
        std::unique_ptr<TMyRegistry> settings;
        std::unique_ptr<TQV> data;
        std::unique_ptr<CProgramObjects> objects;
        std::unique_ptr<TMainFrm> frame;

        Client() {
            settings = std::make_unique<TMyRegistry>(dir.path(), true);
            settings->open = 0;
            settings->windowWidth = 900;
            settings->windowHeight = 600;
            CResource resources(QV_RESOURCES_DIR);
            data = std::make_unique<TQV>(*settings, resources);
            objects = std::make_unique<CProgramObjects>(*settings, *data);
            frame = std::make_unique<TMainFrm>(*settings, *data, *objects);
            frame->Frame().OpenInNewTab(QStringLiteral("about:blank"));
        }
        ~Client() {
            frame.reset();
            objects.reset();
            data.reset();
        }
        QAction* Action(const char* name) const { return frame->MainActions()->Action(QString::fromLatin1(name)); }
        std::vector<TWBrowser*> Browsers() const {
            std::vector<TWBrowser*> out{frame->MainBrowser()};
            for (int i = 0; i < frame->Tabs()->Count(); ++i)
                if (TWBrowser* b = frame->Tabs()->Browser(i); b && b != frame->MainBrowser()) out.push_back(b);
            return out;
        }
        bool Engine(QWebEngineSettings::WebAttribute a) const {
            return CBrowserProfile::Instance().Profile()->settings()->testAttribute(a);
        }
    };

    struct Case {
        const char* option;
        const char* value;
        std::function<bool(Client&)> applied;
    };

private slots:
    void everyOptionAppliesAtOnce() {
        const Case cases[] = {
            {"engine/DisplayInlineImages", "no",
             [](Client& c) { return !c.Engine(QWebEngineSettings::AutoLoadImages) && !c.Action("htmImage")->isChecked(); }},
            {"engine/DisplayInlineImages", "yes",
             [](Client& c) { return c.Engine(QWebEngineSettings::AutoLoadImages) && c.Action("htmImage")->isChecked(); }},
            {"engine/DisplayInlineVideos", "no",
             [](Client& c) { return c.Engine(QWebEngineSettings::PlaybackRequiresUserGesture) && !c.Action("htmVideo")->isChecked(); }},
            {"engine/Play_Animations", "no",
             [](Client& c) { return !c.Engine(QWebEngineSettings::PluginsEnabled) && !c.Action("htmAnim")->isChecked(); }},
            {"engine/Play_Background_Sounds", "no",
             [](Client& c) {
                 for (TWBrowser* b : c.Browsers())
                     if (!b->Page()->isAudioMuted()) return false;
                 return c.Browsers().size() == 2 && !c.Action("htmSound")->isChecked();
             }},
            {"engine/ZoomFactor", "150000",
             [](Client& c) {
                 for (TWBrowser* b : c.Browsers())
                     if (qAbs(b->Page()->zoomFactor() - 1.5) > 1e-6) return false;
                 QMenu* zoom = c.frame->MainActions()->Menus().Menu(QStringLiteral("Вид/Масштаб"));
                 return zoom && zoom->title() == QStringLiteral("Масштаб (150 %)");
             }},
            {"main/progName", "Блокнот",
             [](Client& c) {
                 return c.frame->windowTitle().startsWith(QStringLiteral("Блокнот")) &&
                        c.frame->TrayIcon()->Hint() == QStringLiteral("Блокнот");
             }},
            {"main/showToolPanel", "0",
             [](Client& c) { return c.frame->ActionToolBar()->isHidden() && !c.Action("vPanel")->isChecked(); }},
            {"main/showToolPanel", "1", [](Client& c) { return c.Action("vPanel")->isChecked(); }},
        };
        Client c;
        c.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(c.frame.get()));
        for (const Case& k : cases) {
            QVERIFY2(c.settings->Set(k.option, k.value), k.option);
            QVERIFY2(k.applied(c), qPrintable(QStringLiteral("%1 = %2").arg(k.option, QString::fromUtf8(k.value))));
        }
    }

    // The menu's toggles go through the options too: unticking "Изображения" reaches the
    // engine, and "Панель инструментов" is offered and hides the action bar.
    void menuTogglesSetTheirOptions() {
        Client c;
        QAction* images = c.Action("htmImage");
        QVERIFY(images->isEnabled() && images->isChecked());
        images->trigger();
        QCOMPARE(c.settings->showImages, 0);
        QVERIFY(!c.Engine(QWebEngineSettings::AutoLoadImages));
        images->trigger();
        QVERIFY(c.Engine(QWebEngineSettings::AutoLoadImages));

        QAction* panel = c.Action("vPanel");
        QVERIFY(panel->isVisible() && panel->isEnabled() && panel->isCheckable() && panel->isChecked());
        panel->trigger();
        QCOMPARE(c.settings->showToolPanel, 0);
        QVERIFY(c.frame->ActionToolBar()->isHidden());
    }

    // Separate private tabs: an incoming private message opens a tab above the chat and leaves
    // what the player types alone; ticking the option takes effect for the next message.
    void privateMessagesOpenTabsAndLeaveTheChatLineAlone() {
        Client c;
        c.objects->Session().characterName = Cp1251::FromUtf8("Игрок");
        TWBrowser* b = c.frame->MainBrowser();
        // The game's frameset in small: the chat's lines, the chat line, its addressing call,
        // and the client's page library as the page handler adds it.
        const QString library = QString::fromStdString(Cp1251::ToUtf8(CResource(QV_RESOURCES_DIR).Html("main_frame.htm")));
        const QString page = QStringLiteral(
            "<script>function AddToPrivate(n){var f=frames['bottom'].document.F1;f.text.value='private ['+n+'] '+f.text.value;}"
            "</script><iframe name=chat srcdoc='<body></body>'></iframe>"
            "<iframe name=bottom srcdoc='<form name=F1><input name=text value=\"я пишу\"></form>'></iframe>") + library;
        QSignalSpy loaded(b->Page(), &QWebEnginePage::loadFinished);
        b->Page()->setHtml(page, QUrl(QStringLiteral("http://city.example.org/")));
        QVERIFY(loaded.wait(10000));
        auto eval = [b](const QString& script) {
            QString out;
            bool done = false;
            b->Page()->runJavaScript(script, [&](const QVariant& v) { out = v.toString(), done = true; });
            for (int i = 0; i < 100 && !done; ++i) QTest::qWait(50);
            return out;
        };
        QTRY_COMPARE_WITH_TIMEOUT(eval(QStringLiteral("frames['bottom'].document.F1 ? 'ready' : ''")), QStringLiteral("ready"), 10000);
        const QString tabs = QStringLiteral("(function(){var t=frames['chat'].document.getElementById('qvChatTabs');return t?t.textContent:'';})()");
        const QString typed = QStringLiteral("frames['bottom'].document.F1.text.value");
        auto incoming = [&c](const char* from) {
            c.frame->Chat()->ChatParse(Cp1251::FromUtf8(std::string("<font class=date>12:34</font> [<SPAN>") + from +
                                                        "</SPAN>] private [Игрок] привет"));
        };

        incoming("Сова");  // option off: no tab
        QTest::qWait(300);
        QCOMPARE(eval(tabs), QString());
        QVERIFY(c.settings->SetNumber("Chat/newOnPrivate", 1));
        incoming("Сова");
        incoming("Ветерок");
        incoming("Сова");  // one tab a conversation
        QTRY_VERIFY_WITH_TIMEOUT(eval(tabs).contains(QStringLiteral("Ветерок")), 10000);
        QCOMPARE(eval(tabs).count(QStringLiteral("Сова")), 1);
        QCOMPARE(eval(typed), QStringLiteral("я пишу"));
        // Choosing a tab is the player's act: it addresses that player.
        eval(QStringLiteral("frames['chat'].document.querySelector('.qvChatTab').click()"));
        QCOMPARE(eval(typed), QStringLiteral("private [Сова] я пишу"));
    }

    // Pictures off: the next page loads none of its pictures; on again, it does.
    void picturesOffAreNotLoaded() {
        Client c;
        TWBrowser* b = c.frame->MainBrowser();
        // A picture the page loads from where it comes from (a data: address is no load).
        test::WriteFile(c.dir / "p.png", QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==").toStdString());
        const QString page = QStringLiteral("<img id=p src='p.png?%1'>");
        int round = 0;
        auto width = [&]() {
            QSignalSpy loaded(b->Page(), &QWebEnginePage::loadFinished);
            b->Page()->setHtml(page.arg(++round), QUrl::fromLocalFile(QString::fromStdString(c.dir / "")));
            if (!loaded.wait(10000)) return -2;
            int result = -1;
            bool done = false;
            b->Page()->runJavaScript(QStringLiteral("document.getElementById('p').naturalWidth"),
                                     [&](const QVariant& v) { result = v.toInt(), done = true; });
            for (int i = 0; i < 100 && !done; ++i) QTest::qWait(100);
            return result;
        };
        QCOMPARE(width(), 1);
        c.settings->SetNumber("engine/DisplayInlineImages", 0);
        QCOMPARE(width(), 0);
        c.settings->SetNumber("engine/DisplayInlineImages", 1);
        QCOMPARE(width(), 1);
    }
};

}  // namespace qv

QV_TEST_CLASS(qv::OptionsApplyTest)

#include "OptionsApplyTest.moc"
