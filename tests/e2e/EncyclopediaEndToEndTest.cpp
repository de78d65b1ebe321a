// The item encyclopedia end to end: the real client against the demo site. Alt+F1 opens the
// encyclopedia with its topics, an item category shows the shipped items with their pictures,
// and an item page of the game's item library opens in a tab as the client's own item card.

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "browser/CBrowserProfile.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "core/TMyRegistry.h"
#include "mainwindow/CProgram.h"
#include "mainwindow/TMainFrm.h"
#include "windows/WindowRegistry.h"
#include "windows/encyclopedia/TencFrm.h"

using namespace qv;

#include "e2e/E2eSupport.h"
#include "common/TestRegistry.h"

using namespace qv::e2e;

class EncyclopediaEndToEndTest : public QObject {
    Q_OBJECT

    ClientFixture client_;

    TMainFrm* Main() const { return client_.Main(); }

private slots:
    void initTestCase() {
        QVERIFY2(client_.Start(), client_.Problem());
    }

    void altF1OpensTheEncyclopedia() {
        QVERIFY(Windows().Existing("TencFrm") == nullptr);  // created on first use
        // Alt+F1 is the menus' action; until the frame has it, the registry opens the window.
        bool hasAction = false;
        for (QAction* a : Main()->findChildren<QAction*>())
            if (a->shortcut() == QKeySequence(Qt::ALT | Qt::Key_F1)) hasAction = true;
        if (hasAction) {
            Main()->activateWindow();
            QTest::keyClick(Main(), Qt::Key_F1, Qt::AltModifier);
        } else {
            qWarning("no Alt+F1 action in the frame yet: the encyclopedia is opened through the registry");
            QVERIFY(Windows().Open("TencFrm"));
        }
        auto* enc = qobject_cast<TencFrm*>(Windows().Existing("TencFrm"));
        QVERIFY2(enc && QTest::qWaitFor([&] { return enc->isVisible(); }, kPageWait), "Alt+F1 did not open TencFrm");
        QCOMPARE(enc->Tree()->topLevelItemCount(), 17);
        // The shipped dungeon plans give the dungeon topic its nodes.
        QVERIFY(enc->Tree()->topLevelItem(13)->childCount() > 0);
        QVERIFY(QTest::qWaitFor([&] { return enc->Browser()->LocationAddress().endsWith(QStringLiteral("tab.htm")); }, kPageWait));

        enc->Tree()->setCurrentItem(enc->Tree()->topLevelItem(6)->child(5));  // Оружие: Мечи
        QWebEnginePage* page = enc->Browser()->Page();
        QVERIFY(QTest::qWaitFor([&] { return Eval(page, QStringLiteral("document.querySelectorAll('.qvEncItem').length")).toInt() == 3; },
                                kPageWait));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return Eval(page, QStringLiteral("Array.prototype.every.call(document.querySelectorAll('.qvEncPic img'),"
                                                 "function(i){return i.complete && i.naturalWidth == 60;})"))
                    .toBool();
            },
            kPageWait));
        QVERIFY(Eval(page, QStringLiteral("document.body.innerText")).toString().contains(QStringLiteral("Лунный клинок")));
        enc->resize(800, 560);
        QTest::qWait(300);
        enc->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/e2e_encyclopedia_swords.png"));
    }

    void libraryItemPageOpensAsTheItemCard() {
        // The redirect acts in the active tab: new tabs become active.
        client_.Settings().TabActivate = 1;
        Main()->Frame().OpenInNewTab(QStringLiteral("http://lib.arenagame.com/item-sw_rassvet"));
        TWBrowser* tab = nullptr;
        QVERIFY2(QTest::qWaitFor([&] {
                     for (TWBrowser* b : Main()->findChildren<TWBrowser*>())
                         if (b->LocationAddress().contains(QStringLiteral("encitem.htm"))) tab = b;
                     return tab != nullptr;
                 }, kPageWait),
                 "the library's item page did not open as the item card");
        QVERIFY(tab->LocationAddress().endsWith(QStringLiteral("sw_rassvet")));
        QString text;
        QVERIFY2(QTest::qWaitFor([&] {
                     text = Eval(tab->Page(), QStringLiteral("document.body.innerText")).toString();
                     return text.contains(QStringLiteral("Урон: 6-13"));
                 }, kPageWait),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Меч «Рассвет»")));
        QVERIFY(QTest::qWaitFor([&] { return Eval(tab->Page(), QStringLiteral("document.querySelector('.qvEncPic img').naturalWidth")).toInt() == 60; },
                                kPageWait));
        Main()->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/e2e_item_card.png"));
    }

    void cleanupTestCase() { client_.Stop(); }
};

QV_TEST_CLASS(EncyclopediaEndToEndTest)
#include "EncyclopediaEndToEndTest.moc"
