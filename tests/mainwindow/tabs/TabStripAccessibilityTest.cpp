// What assistive technology reads of the tab strip: a tab list with each tab's caption and then
// the strip's painted buttons named by their hints, shown only while the strip shows them, each
// doing what a click does; their places agree with the hit test.
#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "browser/CBrowserProfile.h"
#include "core/CResource.h"
#include "core/CoreTestUtil.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/CProgramObjects.h"
#include "mainwindow/TMainFrm.h"
#include "mainwindow/tabs/CTabBar.h"
#include "common/TestRegistry.h"

namespace qv {

class TabStripAccessibilityTest : public QObject {
    Q_OBJECT

    test::TempDir dir_;
    std::unique_ptr<TMyRegistry> settings_;
    std::unique_ptr<TQV> data_;
    std::unique_ptr<CProgramObjects> objects_;  // outlives the frame
    std::unique_ptr<TMainFrm> frame_;

    CTabBar& Bar() { return *frame_->Tabs(); }
    QAccessibleInterface* Strip() { return QAccessible::queryAccessibleInterface(&Bar()); }
    // The strip's child of that role and name, or nullptr.
    QAccessibleInterface* Child(QAccessible::Role role, const QString& name) {
        QAccessibleInterface* strip = Strip();
        for (int i = 0; i < strip->childCount(); ++i) {
            QAccessibleInterface* c = strip->child(i);
            if (c && c->role() == role && c->text(QAccessible::Name) == name) return c;
        }
        return nullptr;
    }
    QAccessibleInterface* Button(int hit) {
        QAccessibleInterface* b = Child(hit == CTabLayout::kTabList ? QAccessible::ButtonMenu : QAccessible::Button,
                                        CTabBar::ButtonName(hit));
        return b;
    }

private slots:
    void init() {
        settings_ = std::make_unique<TMyRegistry>(dir_.path(), true);
        settings_->open = 0;
        settings_->TabActivate = 1;
        CResource resources(QV_RESOURCES_DIR);
        data_ = std::make_unique<TQV>(*settings_, resources);
        objects_ = std::make_unique<CProgramObjects>(*settings_, *data_);
        frame_ = std::make_unique<TMainFrm>(*settings_, *data_, *objects_);
        frame_->resize(700, 400);
        frame_->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame_.get()));
    }
    void cleanup() {
        frame_.reset();
        objects_.reset();
        data_.reset();
        settings_.reset();
    }

    void tabsAndButtonsAreChildrenOfTheTabList() {
        frame_->NewTab();
        QAccessibleInterface* strip = Strip();
        QVERIFY(strip);
        QCOMPARE(strip->role(), QAccessible::PageTabList);
        QCOMPARE(strip->childCount(), Bar().Count() + 4);
        QCOMPARE(strip->child(0)->role(), QAccessible::PageTab);
        QCOMPARE(strip->child(0)->text(QAccessible::Name), QStringLiteral("Главное"));
        QCOMPARE(strip->child(1)->text(QAccessible::Name), QStringLiteral("Новая вкладка"));
        QVERIFY(strip->child(1)->state().selected);
        QVERIFY(!strip->child(0)->state().selected);
        for (int i = 0; i < strip->childCount(); ++i) QCOMPARE(strip->indexOfChild(strip->child(i)), i);
        QCOMPARE(strip->child(0)->parent(), strip);

        // Few tabs: only the new-tab button shows.
        const struct {
            int hit;
            const char* name;
            bool shown;
        } buttons[] = {{CTabLayout::kScrollLeft, "Сдвинуть влево", false},
                       {CTabLayout::kScrollRight, "Сдвинуть вправо", false},
                       {CTabLayout::kNewTab, "Добавить пустую вкладку", true},
                       {CTabLayout::kTabList, "Список вкладок", false}};
        for (const auto& b : buttons) {
            QAccessibleInterface* button = Button(b.hit);
            QVERIFY2(button, b.name);
            QCOMPARE(button->text(QAccessible::Name), QString::fromUtf8(b.name));
            QCOMPARE(!button->state().invisible, b.shown);
            QCOMPARE(button->rect().isEmpty(), !b.shown);
        }
        // Its place is where a click hits it.
        const QRect place = Bar().ButtonRect(CTabLayout::kNewTab);
        QCOMPARE(Bar().Layout().HitTest(place.center().x(), place.center().y(), Bar().width()).result,
                 int(CTabLayout::kNewTab));
        QCOMPARE(Button(CTabLayout::kNewTab)->rect(), QRect(Bar().mapToGlobal(place.topLeft()), place.size()));
        const QPoint middle = Bar().mapToGlobal(place.center());
        QCOMPARE(strip->childAt(middle.x(), middle.y()), Button(CTabLayout::kNewTab));
    }

    void pressingTheButtonsDoesWhatAClickDoes() {
        // Enough tabs that the strip cuts them off at the right: on a narrow window a few do
        // (every tab is a real browser, and fewer browsers make a lighter run).
        frame_->resize(420, 400);
        for (int i = 0; i < 12 && !Bar().Layout().ShowsScrollRight(); ++i) {
            frame_->NewTab();
            QApplication::processEvents();
        }
        Bar().Activate(0);
        QApplication::processEvents();
        QVERIFY(Bar().Layout().ShowsScrollRight());
        QAccessibleInterface* right = Button(CTabLayout::kScrollRight);
        QAccessibleInterface* left = Button(CTabLayout::kScrollLeft);
        QAccessibleInterface* list = Button(CTabLayout::kTabList);
        QVERIFY(right && left && list);
        QVERIFY(!right->state().invisible);
        QVERIFY(!list->state().invisible);
        QVERIFY(left->state().invisible);
        QVERIFY(right->actionInterface());
        QCOMPARE(right->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

        right->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(Bar().Layout().first, 1);
        QVERIFY(!left->state().invisible);
        left->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(Bar().Layout().first, 0);

        list->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(QTest::qWaitFor([&] { return Bar().TabListMenu()->isVisible(); }, 2000));
        Bar().TabListMenu()->hide();

        const int count = Bar().Count();
        Button(CTabLayout::kNewTab)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(Bar().Count(), count + 1);
        QCOMPARE(Bar().Active(), count);

        // A tab pressed becomes the active one; one cut off from the strip is invisible.
        QAccessibleInterface* strip = Strip();
        strip->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(Bar().Active(), 0);
        QVERIFY(strip->child(0)->state().selected);
        bool someCutOff = false;
        for (int i = 1; i < Bar().Count(); ++i) someCutOff |= strip->child(i)->state().invisible;
        QVERIFY(someCutOff);
    }

    // The strip's own widgets (the tab bar's hidden scroll buttons) name the strip as their
    // parent too; they are not its items, and asking for their index must not read them as one.
    void foreignChildrenAreNotItems() {
        frame_->NewTab();
        QAccessibleInterface* strip = Strip();
        const QList<QToolButton*> own = Bar().findChildren<QToolButton*>();
        QVERIFY(!own.isEmpty());
        for (QToolButton* b : own) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b);
            QVERIFY(iface);
            QCOMPARE(iface->parent(), strip);
            QCOMPARE(strip->indexOfChild(iface), -1);
        }
        for (int i = 0; i < strip->childCount(); ++i) QCOMPARE(strip->indexOfChild(strip->child(i)), i);
    }

    void closedTabsLeaveNoStaleChildren() {
        frame_->NewTab();
        frame_->NewTab();
        QAccessibleInterface* last = Strip()->child(2);
        QVERIFY(last->isValid());
        frame_->CloseActiveTab();
        QVERIFY(!last->isValid());
        QCOMPARE(Strip()->childCount(), Bar().Count() + 4);
    }
};

}  // namespace qv

QV_TEST_CLASS(qv::TabStripAccessibilityTest)

#include "TabStripAccessibilityTest.moc"
