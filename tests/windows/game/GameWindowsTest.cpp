// The small windows of the game area and their registration.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "core/CResource.h"
#include "core/Cp1251.h"
#include "model/GameSession.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "core/CoreTestUtil.h"
#include "windows/RegisterAllWindows.h"
#include "windows/WindowContext.h"
#include "windows/WindowRegistry.h"
#include "windows/common/RecordingFrame.h"
#include "windows/common/WindowTestUtil.h"
#include "windows/game/TAboutBox.h"
#include "windows/game/TCustomZoomFrm.h"
#include "windows/game/TJSRuner.h"
#include "windows/game/TOrderOfficeForm.h"
#include "windows/game/TPriceCalc.h"
#include "windows/game/TStatistics.h"
#include "windows/game/TToolBarCustomize.h"
#include "windows/game/TnavFrm.h"
#include "common/TestRegistry.h"

namespace qv {

namespace {
// Accepts the next modal dialog once it is up, after a step run on it.
void WhenModal(std::function<void(QDialog&)> step) {
    // The 50 ms delay lets the caller enter the dialog's modal loop first. If no modal dialog is
    // active when the timer fires, the step does not run and nothing is accepted.
    QTimer::singleShot(50, [step] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            step(*d);
            d->accept();
        }
    });
}
}  // namespace

// A pugixml parse result converts to true only on success.
#define ASSERT_LOADED(result) QVERIFY(static_cast<bool>(result))

// One settings folder, data module, session, recording frame and registry are shared by all slots,
// so state left by one slot, such as the session's location, is seen by the next.
class GameWindowsTest : public QObject {
    Q_OBJECT

    test::TempDir dir_;
    // Held by pointer so it can be built in initTestCase from the temp folder's path.
    std::unique_ptr<TMyRegistry> settings_;
    std::unique_ptr<TQV> data_;
    GameSession session_;
    // Records the addresses, notices and events the windows send, so the tests can check them
    // afterwards.
    test::RecordingFrame frame_;
    // Built last, because it refers to the settings, data, session and frame.
    std::unique_ptr<WindowContext> context_;
    // Cleared in cleanupTestCase, which Qt Test runs before the object and its other members are
    // destroyed.
    WindowRegistry registry_;

private slots:
    // The order matters: settings first, then the data module over them, then the context holding
    // both plus the session and frame, and window registration last.
    void initTestCase() {
        settings_ = std::make_unique<TMyRegistry>(dir_.path(), true);
        CResource resources(QV_RESOURCES_DIR);
        data_ = std::make_unique<TQV>(*settings_, resources);
        context_.reset(new WindowContext{*settings_, *data_, session_, frame_, nullptr, nullptr, nullptr, nullptr, nullptr});
        // The navigator's places: two cities, a hall with a square (and a shop off it).
        ASSERT_LOADED(data_->navigationDocument.doc.load_string(
            "<base><item city='capitalcity'><item name='Зал воинов'>"
            "<item name='Центральная площадь' path='1.100' back='2.100'><item name='Магазин' page='shop.pl' path='1.120' back='2.120'/></item>"
            "</item></item><item city='sandcity'><item name='Песчаный зал'/></item></base>"));
        // The navigator reads places from root, so root must be pointed at the document element,
        // the <base> node, after the string is loaded.
        data_->navigationDocument.root = data_->navigationDocument.doc.document_element();
        RegisterGameWindows(registry_, *context_);
    }
    void cleanupTestCase() { registry_.Clear(); }

    // For each name, the registry must know it, build a window, give that window the name as its
    // object name, and give it a non-empty title.
    void EveryWindowOfTheAreaIsRegistered() {
        for (const char* name : {"TMagLogin", "TprodComplect", "TJSRuner", "TCustomZoomFrm", "TAboutBox", "TPriceCalc",
                                 "TStatistics", "TToolBarCustomize", "TRobocopFrm", "TOrvSortZodiac", "TOrvAutoIpol",
                                 "TOrvOfficePassword", "TnavFrm"}) {
            // QVERIFY2 reports the name as its failure message, so a failing check shows which
            // window it was.
            QVERIFY2(registry_.Has(name), name);
            QWidget* w = registry_.Window(name);
            QVERIFY2(w, name);
            QCOMPARE(w->objectName(), QString::fromLatin1(name));
            QVERIFY2(!w->windowTitle().isEmpty(), name);
        }
    }

    // A data folder whose map holds no places: the navigator says where the map belongs and
    // offers no start.
    void NavigatorWithoutAMapSaysWhereOneBelongs() {
        // The document holds only a bare base element, so there are no cities or places.
        pugi::xml_document empty;
        // The location getter returns an empty string and the second getter a fixed "0.5";
        // navigation goes to the shared recording frame.
        TnavFrm navigator(empty.append_child("base"), [] { return std::string(); }, [] { return std::string("0.5"); },
                          frame_);
        navigator.show();
        QCOMPARE(navigator.Tree()->topLevelItemCount(), 0);
        QVERIFY2(navigator.Status()->text().contains(QStringLiteral("inf/navigation.xml")),
                 qPrintable(navigator.Status()->text()));
        // With no places there is nothing to start.
        QVERIFY(!navigator.StartButton()->isEnabled());
        test::SaveScreenshot(navigator, QStringLiteral("TnavFrm_no_map"));
    }

    // Walks the test map: refusals first, then a two-step route driven by "move" calls, then the
    // end of the route.
    void NavigatorFollowsItsRouteStepByStep() {
        // The location carries a trailing "(7)", and the two-step route further down still starts
        // from the hall with that same text.
        session_.locationText = Cp1251::FromUtf8("Зал воинов (7)");
        QVERIFY(registry_.Open("TnavFrm"));
        // As<TnavFrm> returns the window just opened, typed.
        auto* navigator = registry_.As<TnavFrm>("TnavFrm");
        QVERIFY(navigator && navigator->isVisible());
        QCOMPARE(navigator->windowTitle(), QStringLiteral("Навигатор"));
        QTreeWidget* tree = navigator->Tree();
        // The two cities are the top-level items, in document order.
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("capitalcity"));
        QVERIFY(!(tree->topLevelItem(0)->flags() & Qt::ItemIsSelectable));  // a city groups places
        // Finds a place by exact name anywhere in the tree; value(0) gives nullptr when nothing
        // matches.
        auto place = [&](const char* name) {
            return tree->findItems(QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive).value(0);
        };
        // No route has started yet, so zero steps remain.
        QCOMPARE(navigator->Status()->text(), QStringLiteral("Осталось 0 переходов"));

        // What stops a route before it starts: the label says why, nothing opens.
        struct Refused {
            const char* room;
            const char* target;  // nullptr: nothing selected
            const char* says;
        };
        // Four refusals: nothing selected, a current room missing from the map, a target in the
        // other city with no path to it, and a target that is the current room.
        const Refused refused[] = {{"Зал воинов", nullptr, "Выберите место назначения."},
                                   {"Подвал", "Магазин", "Места «Подвал» нет в карте переходов."},
                                   {"Зал воинов", "Песчаный зал", "Нет пути до «Песчаный зал»."},
                                   {"Зал воинов", "Зал воинов", "Персонаж уже здесь."}};
        for (const Refused& r : refused) {
            session_.locationText = Cp1251::FromUtf8(r.room);
            // The selection is cleared and then set again, so only the explicit setSelected
            // decides what is selected; with no target, nothing is.
            tree->setCurrentItem(r.target ? place(r.target) : nullptr);
            tree->clearSelection();
            if (r.target) place(r.target)->setSelected(true);
            QTest::mouseClick(navigator->StartButton(), Qt::LeftButton);
            QCOMPARE(navigator->Status()->text(), QString::fromUtf8(r.says));
        }
        // None of the refusals sent the frame anywhere.
        QVERIFY(frame_.addresses.empty());

        // Hall → square → shop: the first step at once, the next on the page's call.
        session_.locationText = Cp1251::FromUtf8("Зал воинов (7)");
        // The shop lies under the square, which lies under the hall, so the route takes two steps.
        tree->setCurrentItem(place("Магазин"));
        QTest::mouseClick(navigator->StartButton(), Qt::LeftButton);
        test::SaveScreenshot(*navigator, QStringLiteral("TnavFrm"));
        // The first step is sent at once, leaving one.
        QCOMPARE(navigator->Status()->text(), QStringLiteral("Осталось 1 переходов"));
        // Each Open with "move" advances the running route by one step.
        WindowArgs move{{"move", "1"}};
        QVERIFY(registry_.Open("TnavFrm", move));
        QCOMPARE(navigator->Status()->text(), QStringLiteral("Осталось 0 переходов"));
        QCOMPARE(frame_.addresses.size(), size_t(2));
        // The first step goes to main.pl and the second to the shop's own page attribute; each
        // carries rnd as "0." plus ten digits and the target's path attribute.
        const QRegularExpression first(QStringLiteral("^main\\.pl\\?rnd=0\\.\\d{10}&path=1\\.100$"));
        const QRegularExpression second(QStringLiteral("^shop\\.pl\\?rnd=0\\.\\d{10}&path=1\\.120$"));
        QVERIFY2(first.match(QString::fromStdString(frame_.addresses[0].first)).hasMatch(), frame_.addresses[0].first.c_str());
        QVERIFY2(second.match(QString::fromStdString(frame_.addresses[1].first)).hasMatch(), frame_.addresses[1].first.c_str());
        // Both navigations were recorded with a second value of 0.
        QCOMPARE(frame_.addresses[0].second, 0);
        QCOMPARE(frame_.addresses[1].second, 0);
        QVERIFY(frame_.notices.empty());
        // The last page says the character may move again: the route is done, said once.
        QVERIFY(registry_.Open("TnavFrm", move));
        QVERIFY(registry_.Open("TnavFrm", move));
        QCOMPARE(frame_.notices, (std::vector<std::string>{"Маршрут пройден"}));
        QCOMPARE(frame_.addresses.size(), size_t(2));
        QVERIFY(!navigator->Route().Active());
        navigator->hide();
    }

    // Accepting the script dialog writes the edited script back into the arguments; rejecting it
    // leaves them as they were.
    void ScriptWindowKeepsTheScriptOnlyOnOk() {
        WindowArgs args{{"script", "alert('старый')"}};
        // Runs inside the modal dialog: it checks that the dialog got the old script and sets a
        // new one, and WhenModal then accepts.
        WhenModal([](QDialog& d) {
            auto& runner = static_cast<TJSRuner&>(d);
            QCOMPARE(runner.Script(), QStringLiteral("alert('старый')"));
            runner.SetScript(QStringLiteral("top.QV.addSys('новый');"));
            test::SaveScreenshot(runner, QStringLiteral("TJSRuner"));
        });
        QVERIFY(registry_.Open("TJSRuner", args));
        QCOMPARE(QString::fromStdString(args["script"]), QStringLiteral("top.QV.addSys('новый');"));

        // Rejects the next modal dialog instead, so Open reports false.
        QTimer::singleShot(50, [] { if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject(); });
        WindowArgs cancelled{{"script", "x"}};
        QVERIFY(!registry_.Open("TJSRuner", cancelled));
        QCOMPARE(cancelled["script"], std::string("x"));
    }

    // Each case gives a zoom text and the percent expected: 150 stays, 5 rises to 25, 9000 falls
    // to 500, and an empty value also shows 25.
    void CustomZoomClampsAndAnswers() {
        struct Case { const char* given; int shown; } cases[] = {{"150", 150}, {"5", 25}, {"9000", 500}, {"", 25}};
        for (const Case& c : cases) {
            WindowArgs args{{"zoom", c.given}};
            int shown = -1;
            // The timer fires while Open is still inside the modal loop, so shown is set before
            // the compare below.
            WhenModal([&shown](QDialog& d) { shown = static_cast<TCustomZoomFrm&>(d).Percent(); });
            QVERIFY(registry_.Open("TCustomZoomFrm", args));
            QCOMPARE(shown, c.shown);
            // The clamped value is written back into the arguments as text.
            QCOMPARE(args["zoom"], std::to_string(c.shown));
        }
        // The dialog opened by the loop is fetched again for a screenshot at 175%.
        auto* zoom = registry_.As<TCustomZoomFrm>("TCustomZoomFrm");
        zoom->SetPercent(175);
        test::SaveScreenshot(*zoom, QStringLiteral("TCustomZoomFrm"));
        zoom->hide();
    }

    // The table starts with one empty row, so the two added rows are rows 1 and 2, with column 1
    // the price and column 2 the quantity.
    void PriceCalculatorTotals() {
        TPriceCalc calc;
        calc.AddRow(QStringLiteral("Эликсир силы"), 12.5, 4);
        calc.AddRow(QStringLiteral("Свиток"), 3, 3);
        // 12.5*4 + 3*3 = 50 + 9 = 59.
        QCOMPARE(calc.Total(), 59.0);  // the first empty row counts 0
        calc.Table()->item(2, 1)->setText(QStringLiteral("2,25"));  // a comma is read as the decimal point
        // Row 2 becomes 2.25*3 = 6.75, so the total is 50 + 6.75 = 56.75.
        QCOMPARE(calc.Total(), 56.75);
        calc.Table()->item(1, 2)->setText(QStringLiteral("много"));  // not a number: 0
        // Row 1's quantity now counts 0, leaving only row 2's 6.75.
        QCOMPARE(calc.Total(), 6.75);
        calc.Percent()->setValue(-20);
        // A -20% adjustment gives 6.75*0.8 = 5.4.
        QCOMPARE(calc.Total(), 5.4);
        QCOMPARE(calc.TotalLabel()->text(), QStringLiteral("5.40 кр."));
        // The row's own sum in column 3 stays 6.75; the percent is applied only to the total.
        QCOMPARE(calc.Table()->item(2, 3)->text(), QStringLiteral("6.75"));
        test::SaveScreenshot(calc, QStringLiteral("TPriceCalc"));
    }

    void StatisticsAndAbout() {
        auto* stats = registry_.As<TStatistics>("TStatistics");
        stats->show();
        // Only a lower bound on the row count is checked, plus the label of the first row.
        QVERIFY(stats->Table()->rowCount() >= 5);
        QCOMPARE(stats->Table()->item(0, 0)->text(), QStringLiteral("Учётных записей"));
        test::SaveScreenshot(*stats, QStringLiteral("TStatistics"));
        stats->hide();
        auto* about = qobject_cast<TAboutBox*>(registry_.Window("TAboutBox"));
        test::SaveScreenshot(*about, QStringLiteral("TAboutBox"));
        about->hide();
    }

    // The order office window reports that its service is not configured, and the password
    // window's Refresh sends exactly one event to the frame.
    void OrderOfficeWindowsSayTheServiceIsMissing() {
        WindowArgs args;
        QVERIFY(registry_.Open("TRobocopFrm", args));
        auto* office = qobject_cast<TOrderOfficeForm*>(registry_.Existing("TRobocopFrm"));
        QVERIFY(office && office->isVisible());
        QVERIFY(office->Status()->text().contains(QStringLiteral("не настроена")));
        test::SaveScreenshot(*office, QStringLiteral("TRobocopFrm"));
        office->hide();
        // Clearing the events first means the count below reflects only Refresh.
        frame_.events.clear();
        // invokeMethod returns false when no invokable Refresh exists, so this check also requires
        // that method.
        QVERIFY(QMetaObject::invokeMethod(registry_.Window("TOrvOfficePassword"), "Refresh"));
        QCOMPARE(frame_.events.size(), size_t(1));
    }

    void ToolBarCustomizationMovesActionsAndSeparators() {
        QToolBar bar;
        QList<QAction*> actions;
        // Each spec is "category|caption"; the category is kept in a "category" property of the
        // action.
        for (const char* spec : {"?|Справка", "Вид|Обновить", "Навигация|Обменник «Меридиан» (обмен валют)",
                                 "Файл|Вход", "Файл|Выход"}) {
            const QStringList parts = QString::fromUtf8(spec).split('|');
            auto* a = new QAction(parts[1], &bar);
            a->setProperty("category", parts[0]);
            actions << a;
        }
        // Only "Обновить" starts on the bar.
        bar.addAction(actions[1]);
        auto* dialog = registry_.As<TToolBarCustomize>("TToolBarCustomize");
        // Categories in the main menu's order (an unknown one last); "?" reads "Справка".
        dialog->SetActions(actions, &bar, {QStringLiteral("Файл"), QStringLiteral("Вид"), QStringLiteral("?")});
        QStringList categories;
        for (int i = 0; i < dialog->Categories()->count(); ++i) categories << dialog->Categories()->itemText(i);
        // "?" is shown as "Справка", and "Навигация", which is missing from the given order, comes
        // last.
        QCOMPARE(categories, (QStringList{"Файл", "Вид", "Справка", "Навигация"}));
        QCOMPARE(dialog->Available()->count(), 2);  // "Файл" first
        QCOMPARE(dialog->OnBar()->count(), 1);
        // Index 2 is the "Справка" category, holding its one action.
        dialog->Categories()->setCurrentIndex(2);
        QCOMPARE(dialog->Available()->item(0)->text(), QStringLiteral("Справка"));
        // A long caption is shown whole.
        dialog->Categories()->setCurrentIndex(3);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QListWidgetItem* longItem = dialog->Available()->item(0);
        // Both the item's rect and the viewport are at least as wide as the text, so the caption
        // is not cut.
        QVERIFY(dialog->Available()->visualItemRect(longItem).width() >=
                dialog->Available()->fontMetrics().horizontalAdvance(longItem->text()));
        QVERIFY(dialog->Available()->viewport()->width() >=
                dialog->Available()->fontMetrics().horizontalAdvance(longItem->text()));
        test::SaveScreenshot(*dialog, QStringLiteral("TToolBarCustomize_long_caption"));
        // Back to "Файл", whose available list is "Вход" then "Выход".
        dialog->Categories()->setCurrentIndex(0);

        dialog->OnBar()->setCurrentRow(0);
        dialog->Available()->setCurrentRow(1);
        dialog->AddSelected();   // Обновить, Выход
        dialog->AddSeparator();  // Обновить, Выход, |
        dialog->Available()->setCurrentRow(0);
        dialog->AddSelected();   // Обновить, Выход, |, Вход
        dialog->OnBar()->setCurrentRow(0);
        // Move takes an offset: the current row 0 moves down by one.
        dialog->Move(1);         // Выход, Обновить, |, Вход
        // From row 1, an offset of 5 points past the end, and the list is left unchanged.
        dialog->Move(5);         // out of range: nothing
        dialog->show();
        test::SaveScreenshot(*dialog, QStringLiteral("TToolBarCustomize"));
        // Apply rebuilds the bar from the list: "Выход", "Обновить", a separator, then "Вход".
        dialog->Apply();
        dialog->hide();
        const QList<QAction*> onBar = bar.actions();
        QCOMPARE(onBar.size(), 4);
        QCOMPARE(onBar[0], actions[4]);
        QCOMPARE(onBar[1], actions[1]);
        QVERIFY(onBar[2]->isSeparator());
        QCOMPARE(onBar[3], actions[3]);
    }
};

}  // namespace qv

QV_TEST_CLASS(qv::GameWindowsTest)
#include "GameWindowsTest.moc"
