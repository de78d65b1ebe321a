// The links editor: opened from "Добавить" with the page's title and address, the buttons
// editing the links section at once, and the tree read back after the data file is saved.
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "core/CResource.h"
#include "core/CoreTestUtil.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "windows/RegisterAllWindows.h"
#include "windows/WindowContext.h"
#include "windows/WindowRegistry.h"
#include "windows/common/RecordingFrame.h"
#include "windows/common/WindowTestUtil.h"
#include "windows/utilities/ModalHelper.h"
#include "windows/utilities/TLinksFrm.h"

using qv::CLinkTree;
using qv::TLinksFrm;

namespace {

// The data files of a program folder, and the utilities registered on them.
struct Program {
    explicit Program(const std::string& folder) : settings(folder, true, false) {
        qv::RegisterUtilityWindows(registry, context);
    }
    // The windows go before the document they show, as at the program's exit.
    ~Program() { registry.Clear(); }
    qv::TMyRegistry settings;
    qv::CResource resources{QV_RESOURCES_DIR};
    qv::TQV data{settings, resources, false};
    qv::test::RecordingFrame frame;
    qv::WindowContext context{settings, data, frame, nullptr, nullptr, nullptr, nullptr, nullptr};
    qv::WindowRegistry registry;
    TLinksFrm* Links() { return registry.As<TLinksFrm>("TLinksFrm"); }
    pugi::xml_node Section() { return qv::TQV::Section(data.usersDocument, "links"); }
};

// "caption=path" for links, "caption[...]" for folders, siblings separated by ", ".
QString Dump(const std::vector<CLinkTree::Item>& items) {
    QStringList out;
    for (const auto& i : items) {
        const QString caption = QString::fromStdString(i.caption);
        out << (i.folder ? caption + QLatin1Char('[') + Dump(i.children) + QLatin1Char(']')
                         : caption + QLatin1Char('=') + QString::fromStdString(i.path));
    }
    return out.join(QStringLiteral(", "));
}

// The same from the tree view, the address taken from the item's hint.
QString Dump(QTreeWidgetItem* parent, QTreeWidget* tree) {
    QStringList out;
    const int n = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int r = 0; r < n; ++r) {
        QTreeWidgetItem* i = parent ? parent->child(r) : tree->topLevelItem(r);
        out << (i->font(0).bold() ? i->text(0) + QLatin1Char('[') + Dump(i, tree) + QLatin1Char(']')
                                  : i->text(0) + QLatin1Char('=') + i->toolTip(0));
    }
    return out.join(QStringLiteral(", "));
}

QString Shown(TLinksFrm& w) { return Dump(nullptr, w.Tree()); }
QString Stored(TLinksFrm& w) { return Dump(w.Links().Read()); }

// Typed key by key (keyClicks takes Latin letters only).
void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

}  // namespace

class TLinksFrmTest : public QObject {
    Q_OBJECT
private slots:
    void addFromThePageIsOneClick() {
        qv::test::TempDir dir;
        Program p(dir.path());
        qv::WindowArgs args{{"title", "Бойцовский клуб"}, {"add", "game.example/main.pl?edit=1"}};
        bool checked = false;
        qv::test::WhenModal([&checked](QWidget& d) {
            auto* w = qobject_cast<TLinksFrm*>(&d);
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QStringLiteral("Избранное"));
            QCOMPARE(w->CaptionEdit()->text(), QStringLiteral("Бойцовский клуб"));
            QCOMPARE(w->AddressEdit()->text(), QStringLiteral("http://game.example/main.pl?edit=1"));
            QCOMPARE(Shown(*w), QStringLiteral("Бойцовский клуб=http://game.example/main.pl?edit=1"));
            QCOMPARE(w->Tree()->currentItem(), w->Tree()->topLevelItem(0));
            checked = true;
            QTest::mouseClick(w->CloseButton(), Qt::LeftButton);
        });
        QVERIFY(p.registry.Open("TLinksFrm", args));
        QVERIFY(checked);
        pugi::xml_node link = p.Section().child("link");
        QCOMPARE(QString::fromUtf8(link.attribute("caption").value()), QStringLiteral("Бойцовский клуб"));
        QCOMPARE(QString::fromUtf8(link.attribute("path").value()), QStringLiteral("http://game.example/main.pl?edit=1"));
        QCOMPARE(QString::fromUtf8(link.attribute("IsFolder").value()), QStringLiteral("False"));

        // Opened from the menu without a page nothing is added; the chosen folder takes the
        // next page's link.
        TLinksFrm* w = p.Links();
        w->Start();
        QTest::mouseClick(w->AddFolderButton(), Qt::LeftButton);
        qv::WindowArgs none;
        qv::test::WhenModal([](QWidget& d) { static_cast<QDialog&>(d).accept(); });
        QVERIFY(p.registry.Open("TLinksFrm", none));
        QCOMPARE(Stored(*w), QStringLiteral("Бойцовский клуб=http://game.example/main.pl?edit=1, Новая папка[]"));
        // Without a title the address names the link.
        qv::WindowArgs untitled{{"add", "http://wiki.example/"}};
        qv::test::WhenModal([](QWidget& d) { static_cast<QDialog&>(d).accept(); });
        QVERIFY(p.registry.Open("TLinksFrm", untitled));
        QCOMPARE(Stored(*w), QStringLiteral("Бойцовский клуб=http://game.example/main.pl?edit=1, "
                                            "Новая папка[http://wiki.example/=http://wiki.example/]"));
        QCOMPARE(Shown(*w), Stored(*w));
    }

    void buttonsEditTheSectionAtOnce() {
        qv::test::TempDir dir;
        Program p(dir.path());
        TLinksFrm* w = p.Links();
        w->Start();
        w->show();
        QVERIFY(!w->CaptionEdit()->isEnabled() && !w->RemoveButton()->isEnabled());

        QTest::mouseClick(w->AddFolderButton(), Qt::LeftButton);
        QVERIFY(!w->AddressEdit()->isEnabled());
        Retype(w->CaptionEdit(), QStringLiteral("Кланы"));
        QCOMPARE(w->Tree()->currentItem()->text(0), QStringLiteral("Кланы"));
        QTest::mouseClick(w->AddLinkButton(), Qt::LeftButton);  // into the chosen folder
        QVERIFY(w->AddressEdit()->isEnabled());
        Retype(w->CaptionEdit(), QStringLiteral("Свет"));
        Retype(w->AddressEdit(), QStringLiteral("light.example"));
        QCOMPARE(Stored(*w), QStringLiteral("Кланы[Свет=http://light.example]"));
        QTest::keyClick(w->AddressEdit(), Qt::Key_Return);  // the field shows what is stored
        QCOMPARE(w->AddressEdit()->text(), QStringLiteral("http://light.example"));
        QVERIFY(w->isVisible());  // Enter in a field does not close the editor

        // A cleared name is not stored; the field gets the stored one back when left.
        w->CaptionEdit()->selectAll();
        QTest::keyClick(w->CaptionEdit(), Qt::Key_Backspace);
        QCOMPARE(Stored(*w), QStringLiteral("Кланы[Свет=http://light.example]"));
        QTest::keyClick(w->CaptionEdit(), Qt::Key_Return);
        QCOMPARE(w->CaptionEdit()->text(), QStringLiteral("Свет"));

        QTest::mouseClick(w->AddLinkButton(), Qt::LeftButton);  // beside the chosen link
        Retype(w->CaptionEdit(), QStringLiteral("Тьма"));
        QCOMPARE(Stored(*w), QStringLiteral("Кланы[Свет=http://light.example, Тьма=]"));
        QVERIFY(w->UpButton()->isEnabled() && !w->DownButton()->isEnabled());
        QTest::mouseClick(w->UpButton(), Qt::LeftButton);
        QCOMPARE(Stored(*w), QStringLiteral("Кланы[Тьма=, Свет=http://light.example]"));
        QVERIFY(!w->UpButton()->isEnabled() && w->DownButton()->isEnabled());
        QCOMPARE(w->CaptionEdit()->text(), QStringLiteral("Тьма"));  // still chosen

        w->Choose(p.Section().child("link"));
        QTest::mouseClick(w->AddLinkButton(), Qt::LeftButton);  // a folder chosen: inside it
        w->Choose(p.Section().child("link"));
        w->Tree()->setCurrentItem(nullptr);
        QTest::mouseClick(w->AddLinkButton(), Qt::LeftButton);  // nothing chosen: the root
        Retype(w->CaptionEdit(), QStringLiteral("Почта"));
        QTest::mouseClick(w->UpButton(), Qt::LeftButton);
        QCOMPARE(Stored(*w), QStringLiteral("Почта=, Кланы[Тьма=, Свет=http://light.example, Новая ссылка=]"));
        QCOMPARE(Shown(*w), Stored(*w));

        // A link goes without asking; a folder that holds links only when the user agrees.
        w->Choose(p.Section().find_child_by_attribute("caption", "Кланы").find_child_by_attribute("caption", "Новая ссылка"));
        QTest::mouseClick(w->RemoveButton(), Qt::LeftButton);
        QCOMPARE(w->CaptionEdit()->text(), QStringLiteral("Свет"));  // the sibling before it
        w->Choose(p.Section().find_child_by_attribute("caption", "Кланы"));
        qv::test::WhenModal([](QWidget& d) {
            auto* box = qobject_cast<QMessageBox*>(&d);
            QVERIFY(box && box->text().contains(QStringLiteral("«Кланы»")));
            box->button(QMessageBox::No)->click();
        });
        QTest::mouseClick(w->RemoveButton(), Qt::LeftButton);
        QCOMPARE(Stored(*w), QStringLiteral("Почта=, Кланы[Тьма=, Свет=http://light.example]"));
        qv::test::WhenModal([](QWidget& d) { static_cast<QMessageBox&>(d).button(QMessageBox::Yes)->click(); });
        QTest::mouseClick(w->RemoveButton(), Qt::LeftButton);
        QCOMPARE(Stored(*w), QStringLiteral("Почта="));
        QCOMPARE(Shown(*w), Stored(*w));
        QCOMPARE(w->CaptionEdit()->text(), QStringLiteral("Почта"));
    }

    void savedTreeComesBackOnTheNextRun() {
        qv::test::TempDir dir;
        {
            Program p(dir.path());
            TLinksFrm* w = p.Links();
            w->Start(QStringLiteral("Игра"), QStringLiteral("http://game.example/"));
            w->Tree()->setCurrentItem(nullptr);
            QTest::mouseClick(w->AddFolderButton(), Qt::LeftButton);
            Retype(w->CaptionEdit(), QStringLiteral("Форумы"));
            w->Start(QStringLiteral("Общий форум"), QStringLiteral("forum.example/1"));
            w->Tree()->setCurrentItem(w->Tree()->topLevelItem(1));
            QTest::mouseClick(w->AddFolderButton(), Qt::LeftButton);
            Retype(w->CaptionEdit(), QStringLiteral("Кланы и союзы"));
            w->Start(QStringLiteral("Светлые"), QStringLiteral("https://light.example/"));
            w->Tree()->setCurrentItem(nullptr);
            w->Start(QString(), QStringLiteral("mail.example"));
            QVERIFY(p.data.SaveAndClose());
        }
        Program p(dir.path());
        TLinksFrm* w = p.Links();
        w->Start();
        const QString expected = QStringLiteral(
            "Игра=http://game.example/, Форумы[Общий форум=http://forum.example/1, "
            "Кланы и союзы[Светлые=https://light.example/]], http://mail.example=http://mail.example");
        QCOMPARE(Stored(*w), expected);
        QCOMPARE(Shown(*w), expected);
        w->Choose(p.Section().find_child_by_attribute("caption", "Форумы")
                      .find_child_by_attribute("caption", "Кланы и союзы").first_child());
        qv::test::SaveScreenshot(*w, QStringLiteral("links_editor"));
    }
};

QTEST_MAIN(TLinksFrmTest)
#include "TLinksFrmTest.moc"
