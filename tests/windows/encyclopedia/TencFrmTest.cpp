// The item encyclopedia: the shipped catalogue reaches a new program folder and renders every
// category with the template (title, picture, info); the level filter; the topic tree and what
// its nodes open; the complect list; the items page in the browser with the library pictures.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPalette>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <memory>
#include <set>

#include "browser/CBrowserProfile.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "core/CLocalizer.h"
#include "core/CResource.h"
#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "pages/ItemEncyclopedia.h"
#include "windows/common/RecordingFrame.h"
#include "windows/common/WindowTestUtil.h"
#include "pages/CComplectSet.h"
#include "windows/encyclopedia/CComplectPanel.h"
#include "windows/encyclopedia/CEncTopics.h"
#include "windows/encyclopedia/TencFrm.h"
#include "common/TestRegistry.h"
#include "common/BrowserEval.h"

using qv::CEncTopics;
using qv::TencFrm;

namespace {

// Turns CP1251 text from the catalogue and the page builders into a QString, so it can be compared
// with literals.
QString U(const std::string& cp1251) { return QString::fromStdString(qv::Cp1251::ToUtf8(cp1251)); }

using qv::test::Eval;

// Every category a tree node can choose, in tree order.
std::vector<std::string> TreeCategories() {
    // Walks each topic with v running from -1, the topic node itself, through its children. It
    // gathers each non-empty category once, in the order first met.
    std::vector<std::string> out;
    for (int t = 0; t < CEncTopics::kTopics; ++t) {
        const int children = static_cast<int>(CEncTopics::Topics()[static_cast<size_t>(t)].children.size());
        for (int v = -1; v < children; ++v) {
            const std::string c = CEncTopics::Choose(t, v, 0, "?").category;
            // Nodes without a category give an empty string and are skipped. find keeps duplicates
            // out.
            if (!c.empty() && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        }
    }
    return out;
}

}  // namespace

// All slots share one temporary program folder, one data set and one frame, so a slot that writes
// the set list removes it again.
class TencFrmTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // data_ is built from the other two and declared after them, so it is destroyed first.
    std::unique_ptr<qv::TMyRegistry> settings_;
    std::unique_ptr<qv::CResource> resources_;
    std::unique_ptr<qv::TQV> data_;
    // Every window in the suite records into this frame, so its records pile up across slots.
    qv::test::RecordingFrame frame_;

    // Indexes are zero-based, and -1 stops the descent: Node(w, 6, 5) is child 5 of top-level item
    // 6.
    QTreeWidgetItem* Node(TencFrm& w, int top, int child = -1, int grandchild = -1) {
        QTreeWidgetItem* n = w.Tree()->topLevelItem(top);
        if (child >= 0) n = n->child(child);
        if (grandchild >= 0) n = n->child(grandchild);
        return n;
    }

private slots:
    void initTestCase() {
        // The resource folder and the language file come first. The windows and the page builders
        // below read from both.
        qv::SetResourceFolder(QV_RESOURCES_DIR);
        QVERIFY(qv::Localizer().LoadFile(QV_RESOURCES_DIR "/language/QV_RUS.LNG"));
        // The registry is rooted in the empty temporary folder, so the program starts in a new
        // folder.
        settings_ = std::make_unique<qv::TMyRegistry>(dir_.path().toStdString(), true);
        resources_ = std::make_unique<qv::CResource>(QV_RESOURCES_DIR);
        // The next slot expects the shipped catalogue files in dir_ once this data has been built.
        data_ = std::make_unique<qv::TQV>(*settings_, *resources_);
    }

    void shippedCatalogueIsCopiedToANewProgramFolder() {
        for (const char* name : {"/inf/items.xml", "/inf/dungeon.xml"}) {
            QFile copy(dir_.path() + QString::fromLatin1(name));
            QVERIFY2(copy.open(QIODevice::ReadOnly), name);
            // The copies must keep the windows-1251 declaration that the catalogue is read with.
            QVERIFY(copy.readAll().startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
        }
        // The items document is loaded, with at least one node.
        QVERIFY(data_->itemsDocument.root.first_child());
    }

    void everyCategoryRendersWithTheTemplate() {
        // All three placeholders must be in the template, or the check that none is left would
        // prove nothing.
        const std::string templ = qv::Resources().Html("ENC_ITEM.HTM");
        for (const char* field : {"{Item_Title}", "{Item_Image}", "{Item_Info}"})
            QVERIFY2(templ.find(field) != std::string::npos, field);
        std::string all;
        for (const std::string& category : TreeCategories()) {
            // The level range 0 to 99 lets every item of the category through.
            const std::string html = qv::CategoryItems(data_->itemsDocument.root, category, 0, 99, templ, qv::Hosts());
            QVERIFY2(!html.empty(), category.c_str());
            // No "{Item_" left means every placeholder was filled.
            QVERIFY(html.find("{Item_") == std::string::npos);
            all += html;
        }
        // Every item of the catalogue is in some category of the tree, with its three parts.
        int items = 0;
        // Each child of the catalogue root is one item, and its element name is its id.
        for (pugi::xml_node item : data_->itemsDocument.root.children()) {
            ++items;
            const std::string id = item.name();
            // The picture folder follows the item's category. Pictures are found at
            // /i/items/<folder><id>.gif, and info links at /encicl/object/<id>.html.
            const std::string folder = qv::ItemPictureFolder(item.attribute("category").value());
            const QString page = U(all);
            QVERIFY2(page.contains(QString::fromUtf8(item.attribute("caption").value())), id.c_str());
            QVERIFY2(page.contains(QStringLiteral("/encicl/object/%1.html").arg(QString::fromStdString(id))), id.c_str());
            QVERIFY2(page.contains(QStringLiteral("/i/items/%1%2.gif").arg(QString::fromStdString(folder), QString::fromStdString(id))),
                     id.c_str());
            // The picture the items page falls back to is in the page library.
            QVERIFY2(qv::Resources().PagePath("items/" + folder + id + ".gif").has_value(), id.c_str());
        }
        // The catalogue holds at least 40 items.
        QVERIFY(items >= 40);
        // Every section and line kind of the item table occurs in the catalogue.
        const QString page = U(all);
        // Each fragment is one section or line kind of the item table. A failure names the missing
        // fragment.
        for (const char* part :
             {"• <b>Цена:", "Цена(екр):", "• Масса:", "• Долговечность: 0/", "<small><i>", "Требуется минимальное:",
              "Действует на:", "Свойства предмета:", "Особенности предмета:", "• Урон:", "• Второе оружие",
              "• Двуручное оружие", "• Зоны блокирования:", "• Мф. удара сквозь броню", "• Дополнительная зона блока:",
              "• Броня головы:", "• Броня корпуса:", "• Броня пояса:", "• Броня ног:", "background-color:#659BA3",
              "Часты", "Редки", "Всегда", "Малы", "Временами", "Регулярны", "• Мастерство владения серой магией:",
              "• Уровень Маны:", "• Мф. мощности магии Огня:", "• Понижение защиты от магии Земли"})
            QVERIFY2(page.contains(QString::fromUtf8(part)), part);
    }

    // Each row gives the range typed into the level edit, the sword captions that must show and
    // those that must not.
    void levelFilterChoosesTheItems_data() {
        QTest::addColumn<QString>("range");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        const QString low = QStringLiteral("Учебный меч"), mid = QStringLiteral("Меч «Рассвет»"),
                      high = QStringLiteral("Лунный клинок");
        // The rows place the three swords: the first at level 0, the second within 5-7, the third
        // within 8-12.
        QTest::newRow("default 0-21") << "0-21" << QStringList{low, mid, high} << QStringList{};
        QTest::newRow("5-7") << "5-7" << QStringList{mid} << QStringList{low, high};
        QTest::newRow("only 0") << "0" << QStringList{low} << QStringList{mid, high};
        QTest::newRow("8-12") << "8-12" << QStringList{high} << QStringList{low, mid};
        // "7-" with an open end is read as level 7 alone, which shows only the middle sword.
        QTest::newRow("one open end reads as that level") << "7-" << QStringList{mid} << QStringList{low, high};
    }
    void levelFilterChoosesTheItems() {
        QFETCH(QString, range);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        TencFrm w(*settings_, *data_, frame_);
        w.NodeClicked(Node(w, 6, 5));  // Оружие: Мечи
        QCOMPARE(w.SelectedCategory(), std::string("swords"));
        w.LevelEdit()->setText(range);
        // Editing the level reloads the items page at once, so the last address equals the current
        // items address.
        QCOMPARE(w.LastAddress(), QString::fromStdString(w.ItemsPageAddress()));
        // CategoryContent is CP1251 HTML, so U converts it before searching.
        const QString page = U(w.CategoryContent());
        for (const QString& s : shown) QVERIFY2(page.contains(s), qPrintable(s));
        for (const QString& s : hidden) QVERIFY2(!page.contains(s), qPrintable(s));
    }

    void treeCaptionsAndDungeons() {
        TencFrm w(*settings_, *data_, frame_);
        QCOMPARE(w.windowTitle(), QStringLiteral("Энциклопедия предметов"));
        // The tree has one top-level node per topic.
        QCOMPARE(w.Tree()->topLevelItemCount(), CEncTopics::kTopics);
        QCOMPARE(Node(w, 0)->text(0), QStringLiteral("Опыт и АП'ы"));
        QCOMPARE(Node(w, 16)->text(0), QStringLiteral("Заточка оружия"));
        QCOMPARE(Node(w, 7, 10)->text(0), QStringLiteral("Поножи"));
        QCOMPARE(Node(w, 2, 5)->text(0), QStringLiteral("Sund City"));
        // The dungeon node holds two dungeons, and the first has three floors, which the node rows
        // below rely on.
        QTreeWidgetItem* dungeons = Node(w, CEncTopics::kDungeons);
        QCOMPARE(dungeons->childCount(), 2);
        QCOMPARE(dungeons->child(0)->text(0), QStringLiteral("Пещеры Забытого рудника"));
        QCOMPARE(dungeons->child(0)->childCount(), 3);
    }

    // Under a dark desktop palette (light text) the cream topic list still shows dark text: the
    // painted rows are checked, not only the colours asked for.
    void topicTreeReadableUnderADarkPalette() {
        // The light palette is kept so it can be restored, and later slots do not run dark.
        const QPalette light = QApplication::palette();
        const QPalette dark = qv::test::DarkPalette();
        QApplication::setPalette(dark);
        {
            // The window lives in a block so it is destroyed before the palette is restored.
            TencFrm w(*settings_, *data_, frame_);
            w.resize(760, 520);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTest::qWait(100);
            // With no selection and no current item, no highlight colour reaches the grabbed row.
            w.Tree()->clearSelection();
            w.Tree()->setCurrentItem(nullptr);
            QTreeWidgetItem* row = Node(w, 0);
            const QRect rect = w.Tree()->visualItemRect(row);
            QVERIFY(!rect.isEmpty());
            // Only the first row's rectangle is grabbed from the viewport.
            const QImage shot = w.Tree()->viewport()->grab(rect).toImage();
            // The background is the most common colour of the row, the text its farthest one.
            QMap<QRgb, int> counts;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x) ++counts[shot.pixel(x, y)];
            // firstKey only seeds the search. The most frequent colour wins, and on a tie the
            // smaller key stays.
            QRgb background = counts.firstKey();
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                if (it.value() > counts.value(background)) background = it.key();
            // The search starts at the background, whose contrast is 1, and moves to whichever
            // colour contrasts most with it.
            QRgb text = background;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                if (qv::test::Contrast(it.key(), background) > qv::test::Contrast(text, background)) text = it.key();
            // A lightness over 200 of 255 shows the cream background held under the dark palette.
            QVERIFY2(QColor(background).lightness() > 200, qPrintable(QColor(background).name()));
            QVERIFY2(qv::test::Contrast(text, background) >= 4.5,
                     qPrintable(QStringLiteral("text %1 on %2: %3").arg(QColor(text).name(), QColor(background).name())
                                    .arg(qv::test::Contrast(text, background))));
            qv::test::SaveScreenshot(w, QStringLiteral("encyclopedia_dark"));
        }
        QApplication::setPalette(light);
    }

    // Each row gives a node path (with -1 ending it), the expected address and caption, and
    // whether the level and complect panels are visible.
    void nodesChooseTheirPages_data() {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("child");
        QTest::addColumn<int>("grandchild");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("levels");
        QTest::addColumn<bool>("complect");
        // The weapons topic itself opens the items page with "all" and selects knives. It is the
        // only row showing the level panel.
        QTest::newRow("Оружие lists knives") << 6 << -1 << -1 << "res://zozi.dll/encitem.htm?all" << "Оружие" << true << false;
        QTest::newRow("a timetable") << 2 << 3 << -1 << "res://zozi.dll/c4.htm" << "Расписание карет: Devil City" << false << false;
        QTest::newRow("tower picture") << 4 << -1 << -1 << "res://zozi.dll/img/tower.jpg" << "Башня смерти" << false << false;
        // A dungeon address carries dungeon:floor after "?". The topic gives 0:0, the second
        // dungeon 1:0, and the first dungeon's third floor 0:2.
        QTest::newRow("dungeon topic") << 13 << -1 << -1 << "res://zozi.dll/dungeon.htm?0:0" << "Карты подземелий" << false << false;
        QTest::newRow("dungeon node") << 13 << 1 << -1 << "res://zozi.dll/dungeon.htm?1:0"
                                      << "Карты подземелий: Катакомбы Старого храма" << false << false;
        QTest::newRow("third floor") << 13 << 0 << 2 << "res://zozi.dll/dungeon.htm?0:2"
                                     << "Карты подземелий: Пещеры Забытого рудника: Затопленный ярус" << false << false;
        // Only the dresser shows the complect panel.
        QTest::newRow("dresser") << 15 << -1 << -1 << "res://zozi.dll/enc/per1.htm" << "Переодевалка" << false << true;
        QTest::newRow("sharpening swords") << 16 << 3 << -1 << "res://zozi.dll/zat4.htm" << "Заточка оружия: Мечи" << false << false;
    }
    void nodesChooseTheirPages() {
        QFETCH(int, top);
        QFETCH(int, child);
        QFETCH(int, grandchild);
        QFETCH(QString, address);
        QFETCH(QString, caption);
        QFETCH(bool, levels);
        QFETCH(bool, complect);
        TencFrm w(*settings_, *data_, frame_);
        // The window is shown so that isVisible reports the panels; under a hidden window both
        // would read false.
        w.show();
        w.NodeClicked(Node(w, top, child, grandchild));
        QCOMPARE(w.LastAddress(), address);
        QCOMPARE(w.CaptionLabel()->text(), caption);
        QCOMPARE(w.LevelPanel()->isVisible(), levels);
        QCOMPARE(w.ComplectPanel()->isVisible(), complect);
        // Among these rows, only the weapons topic selects a category.
        if (top == 6) QCOMPARE(w.SelectedCategory(), std::string("knives"));
    }

    void noNodeReachesAPlaceholder() {
        // Every page a node opens is a real page of the library, not a stub.
        std::set<std::string> pages;
        // v runs from -1 through 11 for every topic, and the set keeps each address once.
        for (int t = 0; t < CEncTopics::kTopics; ++t)
            for (int v = -1; v < 12; ++v) pages.insert(CEncTopics::Choose(t, v, 0, "?").address);
        // chat.htm is opened by the chat view, not by a node, so it is added by hand.
        pages.insert("res://zozi.dll/chat.htm");
        for (std::string address : pages) {
            address = address.substr(std::string("res://zozi.dll/").size());
            address = address.substr(0, address.find('?'));
            auto path = qv::Resources().PagePath(address);
            QVERIFY2(path.has_value(), address.c_str());
            QFile f(QString::fromStdString(*path));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray body = f.readAll();
            // A real page is over 1500 bytes and lacks the marker text of the placeholder page.
            QVERIFY2(body.size() > 1500, address.c_str());
            QVERIFY2(!body.contains("Page-library page of Quovant"), address.c_str());
        }
    }

    void complectListSavedChosenAndDeleted() {
        QTemporaryDir dir;
        // This panel uses its own temporary file, not the shared program folder.
        const std::string file = (dir.path() + QStringLiteral("/complects.lst")).toStdString();
        qv::CComplectPanel panel(file);
        // Reload on a missing file gives an empty list.
        panel.Reload();
        QCOMPARE(panel.Sets()->count(), 0);
        std::vector<std::string> chosen;
        panel.onSetChosen = [&](const qv::CComplectSet& set) { chosen = set.Items(); };
        // Add writes through to the file, as the second panel below shows after its own Reload.
        panel.Add(*qv::CComplectSet::Make(qv::Cp1251::FromUtf8("Дуэль"), {"sw_rassvet", "", "bt_kozhanye"}));
        panel.Add(*qv::CComplectSet::Make("PvE", {"st_vereskovy"}));
        qv::CComplectPanel again(file);
        again.Reload();
        QCOMPARE(again.Sets()->count(), 2);
        QCOMPARE(again.Sets()->itemText(0), QStringLiteral("Дуэль"));
        // An entry is the name followed by each item in quotes, with an empty slot written as
        // "undefined". So {"sw_rassvet", "", "bt_kozhanye"} becomes
        // Дуэль,"sw_rassvet","undefined","bt_kozhanye".
        QCOMPARE(again.Entries()[0], qv::Cp1251::FromUtf8("Дуэль,\"sw_rassvet\",\"undefined\",\"bt_kozhanye\""));
        emit panel.Sets()->activated(0);
        // Choosing the set turns "undefined" back into an empty slot.
        QCOMPARE(chosen, (std::vector<std::string>{"sw_rassvet", "", "bt_kozhanye"}));
        panel.Sets()->setCurrentIndex(0);
        // Delete removes the current set from the file, and the other panel sees this only after
        // Reload.
        QTest::mouseClick(panel.DeleteButton(), Qt::LeftButton);
        again.Reload();
        QCOMPARE(again.Sets()->count(), 1);
        QCOMPARE(again.Sets()->itemText(0), QStringLiteral("PvE"));
    }

    void saveAddressIsCapturedIntoTheList() {
        TencFrm w(*settings_, *data_, frame_);
        qv::BeforeNavigateArgs args;
        // The name's leading space is dropped and %20 is decoded, so the set is stored as "Мой
        // набор".
        args.url = QUrl(QStringLiteral("save://qv/ Мой%20набор &items=\"sw_uchebny\",\"hm_kolpak\""));
        w.Browser()->OnBeforeNavigate(args);
        QVERIFY(args.cancel);
        QCOMPARE(w.ComplectPanel()->Sets()->count(), 1);
        QCOMPARE(w.ComplectPanel()->Sets()->itemText(0), QStringLiteral("Мой набор"));
        QCOMPARE(w.ComplectPanel()->Entries()[0], qv::Cp1251::FromUtf8("Мой набор,\"sw_uchebny\",\"hm_kolpak\""));
        // A name that would split the list's line and items that are script are not stored.
        for (const char* bad : {"save://qv/Name%0AOther&items=1);document.title='x';(1",
                                "save://qv/Name&items=\"a\"),alert(1),(\"b\""}) {
            qv::BeforeNavigateArgs refused;
            refused.url = QUrl::fromEncoded(bad);
            w.Browser()->OnBeforeNavigate(refused);
            // Refused addresses are cancelled too, and the list keeps its one set.
            QVERIFY(refused.cancel);
            QCOMPARE(w.ComplectPanel()->Sets()->count(), 1);
        }
        qv::BeforeNavigateArgs other;
        other.url = QUrl(QStringLiteral("res://zozi.dll/tab.htm"));
        w.Browser()->OnBeforeNavigate(other);
        // Other addresses pass on untouched.
        QVERIFY(!other.cancel);
        // The captured set went to inf/complects.lst in the shared folder. Removing it lets later
        // slots start with no sets.
        QFile::remove(QString::fromStdString(settings_->programFolder + "inf/complects.lst"));
    }

    void dresserSavesAndDressesASet() {
        const std::string list = settings_->programFolder + "inf/complects.lst";
        // The slot starts from no saved sets.
        QFile::remove(QString::fromStdString(list));
        TencFrm w(*settings_, *data_, frame_);
        w.resize(760, 560);
        w.show();
        // Making the dresser node current loads its page, and the wait is for the page's save
        // function.
        w.Tree()->setCurrentItem(Node(w, CEncTopics::kDresser));
        qv::TWBrowser& b = *w.Browser();
        QVERIFY(QTest::qWaitFor([&] { return Eval(b, QStringLiteral("typeof SaveComplect")).toString() == QStringLiteral("function"); },
                                15000));
        // The script fills the name and slots 0 and 4, then saves. The page hands the set to the
        // window, which adds it to the panel.
        Eval(b, QStringLiteral("document.getElementById('setName').value='Для шахты';"
                               "document.getElementById('slot0').value='hm_kolpak';"
                               "document.getElementById('slot4').value='ax_lesorub';SaveComplect();true"));
        QVERIFY(QTest::qWaitFor([&] { return w.ComplectPanel()->Sets()->count() == 1; }, 10000));
        QCOMPARE(w.ComplectPanel()->Sets()->itemText(0), QStringLiteral("Для шахты"));
        // Slot 1, left empty, is stored as "undefined" right after hm_kolpak.
        QVERIFY(qv::Cp1251::ToUtf8(w.ComplectPanel()->Entries()[0]).find("\"hm_kolpak\",\"undefined\"") != std::string::npos);
        // Choosing the set dresses the doll again.
        Eval(b, QStringLiteral("ClearDoll();true"));
        w.ComplectPanel()->Sets()->setCurrentIndex(0);
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as a
        // user's choice would.
        emit w.ComplectPanel()->Sets()->activated(0);
        // The doll is dressed again once slot 4 holds ax_lesorub.
        QVERIFY(QTest::qWaitFor([&] { return Eval(b, QStringLiteral("document.getElementById('slot4').value")).toString() ==
                                             QStringLiteral("ax_lesorub"); },
                                10000));
        QTest::qWait(300);
        qv::test::SaveScreenshot(w, QStringLiteral("encyclopedia_dresser"));
        QFile::remove(QString::fromStdString(list));
    }

    // A new window lists the sets saved in earlier runs at once, and the dresser's "load
    // character" gets its answer from the encyclopedia's own browser.
    void dresserListsEarlierSetsAndLoadsACharacter() {
        const std::string list = settings_->programFolder + "inf/complects.lst";
        {
            // Writes a saved set in CP1251 with CR LF before the window exists, as an earlier run
            // would have left it.
            QFile f(QString::fromStdString(list));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray::fromStdString(qv::Cp1251::FromUtf8("Старый,\"hm_kolpak\",\"undefined\"\r\n")));
        }
        TencFrm w(*settings_, *data_, frame_);
        // The window reads the list when it is built, before it is shown.
        QCOMPARE(w.ComplectPanel()->Sets()->count(), 1);
        QCOMPARE(w.ComplectPanel()->Sets()->itemText(0), QStringLiteral("Старый"));
        std::string asked;
        // characterInfo answers the page's character request. It receives the name in CP1251 and
        // returns CP1251 text.
        w.characterInfo = [&](const std::string& name) {
            asked = name;
            return qv::Cp1251::FromUtf8("уровень 5, Драконий город");
        };
        w.resize(760, 560);
        w.show();
        w.Tree()->setCurrentItem(Node(w, CEncTopics::kDresser));
        qv::TWBrowser& b = *w.Browser();
        QVERIFY(QTest::qWaitFor([&] { return Eval(b, QStringLiteral("typeof QVLoadCharacter")).toString() == QStringLiteral("function"); },
                                15000));
        // The same script reads #who straight after the call, so the answer must already be in
        // place without any waiting.
        const QString shown = Eval(b, QStringLiteral("QVLoadCharacter('Боец');document.getElementById('who').textContent")).toString();
        QCOMPARE(QString::fromStdString(qv::Cp1251::ToUtf8(asked)), QStringLiteral("Боец"));
        QVERIFY2(shown.contains(QStringLiteral("Персонаж Боец: уровень 5, Драконий город")), qPrintable(shown));
        QFile::remove(QString::fromStdString(list));
    }

    void itemsPageShowsTheCardsWithPictures() {
        TencFrm w(*settings_, *data_, frame_);
        w.resize(760, 520);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The first show opens the first topic.
        QCOMPARE(w.CaptionLabel()->text(), QStringLiteral("Опыт и АП'ы"));  // the first show opens the first topic
        w.Tree()->setCurrentItem(Node(w, 7, 6));  // Одежда: Шлемы
        qv::TWBrowser& b = *w.Browser();
        // The helmets category holds two items, each shown as one .qvEncItem card.
        QVERIFY(QTest::qWaitFor([&] { return Eval(b, QStringLiteral("document.querySelectorAll('.qvEncItem').length")).toInt() == 2; },
                                15000));
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Every picture must finish loading at a natural width of 60, which shows that its
                // address resolved.
                return Eval(b, QStringLiteral("Array.prototype.every.call(document.querySelectorAll('.qvEncPic img'),"
                                              "function(i){return i.complete && i.naturalWidth == 60;})"))
                    .toBool();
            },
            15000));
        const QString text = Eval(b, QStringLiteral("document.body.innerText")).toString();
        QVERIFY(text.contains(QStringLiteral("Шлем витязя")));
        QVERIFY(text.contains(QStringLiteral("Броня головы: 5-12 (4-8d)")));
        qv::test::SaveScreenshot(w, QStringLiteral("encyclopedia_helmets"));
        // Node(w, 2, 0) opens the timetable page c1.htm, confirmed by the page's address.
        w.Tree()->setCurrentItem(Node(w, 2, 0));
        QVERIFY(QTest::qWaitFor([&] { return Eval(b, QStringLiteral("location.href")).toString().endsWith(QStringLiteral("c1.htm")); },
                                15000));
        QTest::qWait(300);
        qv::test::SaveScreenshot(w, QStringLiteral("encyclopedia_timetable"));
    }
};

QV_TEST_CLASS(TencFrmTest)
#include "TencFrmTest.moc"
