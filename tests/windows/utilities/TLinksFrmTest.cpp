// The links editor: opened from "Добавить" with the page's title and address, the buttons
// editing the links section at once, and the tree read back after the data file is saved.
#include <QCoreApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "core/CResource.h"
#include "core/CoreTestUtil.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "model/GameSession.h"
#include "windows/RegisterAllWindows.h"
#include "windows/WindowContext.h"
#include "windows/WindowRegistry.h"
#include "windows/common/RecordingFrame.h"
#include "windows/common/WindowTestUtil.h"
#include "windows/utilities/ModalHelper.h"
#include "windows/utilities/TLinksFrm.h"
#include "common/TestRegistry.h"

using qv::CLinkTree;
using qv::TLinksFrm;

namespace {

// The data files of a program folder, and the utilities registered on them.
struct Program {
    // The members are built in the order they are declared, so by this body data already stands on
    // settings and resources, and context on all the members above it; only then are the utility
    // windows registered on the registry with that context.
    explicit Program(const std::string& folder) : settings(folder, true) {
        qv::RegisterUtilityWindows(registry, context);
    }
    // The windows go before the document they show, as at the program's exit.
    ~Program() { registry.Clear(); }
    // Each Program opens the data files of the folder it is given, so two Programs made one after
    // the other on the same folder see what the first one saved.
    qv::TMyRegistry settings;
    qv::CResource resources{QV_RESOURCES_DIR};
    qv::TQV data{settings, resources};
    qv::test::RecordingFrame frame;
    qv::GameSession session;
    qv::WindowContext context{settings, data, session, frame, nullptr, nullptr, nullptr, nullptr, nullptr};
    qv::WindowRegistry registry;
    // The tests use the result straight away, with no null check.
    TLinksFrm* Links() { return registry.As<TLinksFrm>("TLinksFrm"); }
    // The "links" section of the user document, where the editor's changes are read back as XML.
    pugi::xml_node Section() { return qv::TQV::Section(data.usersDocument, "links"); }
};

// "caption=path" for links, "caption[...]" for folders, siblings separated by ", ".
QString Dump(const std::vector<CLinkTree::Item>& items) {
    // Folders are dumped recursively inside brackets. For example, a link "a" at "u" followed by a
    // folder "F" holding link "b" at "v" gives "a=u, F[b=v]". An empty folder gives "F[]", and a
    // link with no address gives "a=".
    QStringList out;
    for (const auto& i : items) {
        const QString caption = QString::fromStdString(i.caption);
        // The folder flag alone picks between the bracket form and the "caption=path" form.
        out << (i.folder ? caption + QLatin1Char('[') + Dump(i.children) + QLatin1Char(']')
                         : caption + QLatin1Char('=') + QString::fromStdString(i.path));
    }
    return out.join(QStringLiteral(", "));
}

// The same from the tree view, the address taken from the item's hint.
QString Dump(QTreeWidgetItem* parent, QTreeWidget* tree) {
    QStringList out;
    // A null parent stands for the tree's top level, so the first call walks the top-level items
    // and each recursive call walks one item's children.
    const int n = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int r = 0; r < n; ++r) {
        QTreeWidgetItem* i = parent ? parent->child(r) : tree->topLevelItem(r);
        // A bold caption is taken as the folder mark and the tooltip as the address, so this
        // output has exactly the form of the stored dump and the two can be compared string for
        // string.
        out << (i->font(0).bold() ? i->text(0) + QLatin1Char('[') + Dump(i, tree) + QLatin1Char(']')
                                  : i->text(0) + QLatin1Char('=') + i->toolTip(0));
    }
    return out.join(QStringLiteral(", "));
}

// The editor's tree view, in the dump format.
QString Shown(TLinksFrm& w) { return Dump(nullptr, w.Tree()); }
// The window's link model as read back from the section, in the same format; comparing it with
// Shown checks that the view and the data agree.
QString Stored(TLinksFrm& w) { return Dump(w.Links().Read()); }

// Typed key by key (keyClicks takes Latin letters only).
void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    // The old text is selected, so the first typed character replaces it rather than being added
    // to it.
    edit->selectAll();
    // Each character goes in as one key event that carries its text, so the window sees one edit
    // per character, as from a keyboard.
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QTreeWidgetItem* Find(QTreeWidget* tree, const QString& caption) {
    // The search covers every level of the tree and matches whole captions only. The captions used
    // in these tests are unique, so the first hit is the item meant; with no hit the result is
    // null.
    const QList<QTreeWidgetItem*> found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Drops the chosen item at a height of the target's row (0 top, 1 bottom); without a target,
// below the last row. The data is what a drag in the tree carries, unless given.
void Drop(TLinksFrm& w, QTreeWidgetItem* target, double height, QMimeData* data = nullptr) {
    QTreeWidget* tree = w.Tree();
    // With no target, the drop lands 2 pixels above the viewport's bottom edge, which is below the
    // last row while the tree is shorter than the view.
    QPoint pos(10, tree->viewport()->height() - 2);
    if (target) {
        const QRect row = tree->visualItemRect(target);
        // The height is a fraction of the row. For a row at top 40 with height 20, a height of 0.5
        // gives y 50 (the middle), and 0.1 gives y 42 (near the top edge).
        pos = QPoint(row.center().x(), row.top() + int(row.height() * height));
    }
    // Unless data is given, the payload is what the tree's model encodes for the current item. The
    // unique_ptr deletes it after the drop, including data passed in by the caller.
    std::unique_ptr<QMimeData> mime(data ? data : tree->model()->mimeData({tree->currentIndex()}));
    QDropEvent drop(QPointF(pos), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    // Straight to the window's filter on the tree: Qt delivers a drop only inside a real drag.
    static_cast<QObject&>(w).eventFilter(tree->viewport(), &drop);
    // Lets work queued by the drop run before the caller checks the tree.
    QCoreApplication::processEvents();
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
            // The link just added is the chosen item.
            QCOMPARE(w->Tree()->currentItem(), w->Tree()->topLevelItem(0));
            checked = true;
            // Closing the editor ends the modal run, which lets Open return.
            QTest::mouseClick(w->CloseButton(), Qt::LeftButton);
        });
        QVERIFY(p.registry.Open("TLinksFrm", args));
        QVERIFY(checked);
        // Once the editor is closed, the section holds one link with caption, path and IsFolder
        // attributes.
        pugi::xml_node link = p.Section().child("link");
        QCOMPARE(QString::fromUtf8(link.attribute("caption").value()), QStringLiteral("Бойцовский клуб"));
        QCOMPARE(QString::fromUtf8(link.attribute("path").value()), QStringLiteral("http://game.example/main.pl?edit=1"));
        QCOMPARE(QString::fromUtf8(link.attribute("IsFolder").value()), QStringLiteral("False"));

        // Opened from the menu without a page nothing is added; the chosen folder takes the
        // next page's link.
        TLinksFrm* w = p.Links();
        // Start with no arguments adds no link, so the new folder goes beside the first link and
        // becomes the chosen item.
        w->Start();
        QTest::mouseClick(w->AddFolderButton(), Qt::LeftButton);
        qv::WindowArgs none;
        // Opening with no arguments still shows the editor modally, so it has to be closed; the
        // stored tree must not change.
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
        // With nothing chosen there is nothing to name or remove.
        QVERIFY(!w->CaptionEdit()->isEnabled() && !w->RemoveButton()->isEnabled());

        QTest::mouseClick(w->AddFolderButton(), Qt::LeftButton);
        // A folder has no address, so its address field is disabled.
        QVERIFY(!w->AddressEdit()->isEnabled());
        Retype(w->CaptionEdit(), QStringLiteral("Кланы"));
        QCOMPARE(w->Tree()->currentItem()->text(0), QStringLiteral("Кланы"));
        // When the new link shows up in Stored, each keystroke is already in the section with no
        // save step; the scheme is added as the address is stored.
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
        // Emptying the name leaves the stored caption as it was.
        QTest::keyClick(w->CaptionEdit(), Qt::Key_Backspace);
        QCOMPARE(Stored(*w), QStringLiteral("Кланы[Свет=http://light.example]"));
        QTest::keyClick(w->CaptionEdit(), Qt::Key_Return);
        QCOMPARE(w->CaptionEdit()->text(), QStringLiteral("Свет"));

        QTest::mouseClick(w->AddLinkButton(), Qt::LeftButton);  // beside the chosen link
        Retype(w->CaptionEdit(), QStringLiteral("Тьма"));
        QCOMPARE(Stored(*w), QStringLiteral("Кланы[Свет=http://light.example, Тьма=]"));
        // The new link is last in its folder, so it can move up but not down.
        QVERIFY(w->UpButton()->isEnabled() && !w->DownButton()->isEnabled());
        QTest::mouseClick(w->UpButton(), Qt::LeftButton);
        QCOMPARE(Stored(*w), QStringLiteral("Кланы[Тьма=, Свет=http://light.example]"));
        QVERIFY(!w->UpButton()->isEnabled() && w->DownButton()->isEnabled());
        QCOMPARE(w->CaptionEdit()->text(), QStringLiteral("Тьма"));  // still chosen

        // The section's first child is the folder at this point.
        w->Choose(p.Section().child("link"));
        QTest::mouseClick(w->AddLinkButton(), Qt::LeftButton);  // a folder chosen: inside it
        w->Choose(p.Section().child("link"));
        // With no current item, the next link is added at the end of the root. "Почта" then moves
        // up past the folder, so it comes first.
        w->Tree()->setCurrentItem(nullptr);
        QTest::mouseClick(w->AddLinkButton(), Qt::LeftButton);  // nothing chosen: the root
        Retype(w->CaptionEdit(), QStringLiteral("Почта"));
        QTest::mouseClick(w->UpButton(), Qt::LeftButton);
        QCOMPARE(Stored(*w), QStringLiteral("Почта=, Кланы[Тьма=, Свет=http://light.example, Новая ссылка=]"));
        QCOMPARE(Shown(*w), Stored(*w));

        // A link goes without asking; a folder that holds links only when the user agrees.
        w->Choose(p.Section().find_child_by_attribute("caption", "Кланы").find_child_by_attribute("caption", "Новая ссылка"));
        // The tree needs focus for the Delete key to reach the window.
        w->Tree()->setFocus();
        QTest::keyClick(w->Tree(), Qt::Key_Delete);  // the key does what the button does
        // After the removal, the link before the removed one becomes the chosen item.
        QCOMPARE(w->CaptionEdit()->text(), QStringLiteral("Свет"));  // the sibling before it
        w->Choose(p.Section().find_child_by_attribute("caption", "Кланы"));
        qv::test::WhenModal([](QWidget& d) {
            auto* box = qobject_cast<QMessageBox*>(&d);
            // The question names the folder in guillemets; answering No must leave the folder and
            // its links in place.
            QVERIFY(box && box->text().contains(QStringLiteral("«Кланы»")));
            box->button(QMessageBox::No)->click();
        });
        QTest::mouseClick(w->RemoveButton(), Qt::LeftButton);
        QCOMPARE(Stored(*w), QStringLiteral("Почта=, Кланы[Тьма=, Свет=http://light.example]"));
        // Yes removes the folder together with its links, which leaves only "Почта".
        qv::test::WhenModal([](QWidget& d) { static_cast<QMessageBox&>(d).button(QMessageBox::Yes)->click(); });
        QTest::mouseClick(w->RemoveButton(), Qt::LeftButton);
        QCOMPARE(Stored(*w), QStringLiteral("Почта="));
        QCOMPARE(Shown(*w), Stored(*w));
        QCOMPARE(w->CaptionEdit()->text(), QStringLiteral("Почта"));
    }

    void dragIntoAndOutOfFolders() {
        qv::test::TempDir dir;
        Program p(dir.path());
        TLinksFrm* w = p.Links();
        // Start with a title and address adds a link. The later calls go into whichever folder is
        // chosen, or to the root end when the current item is cleared.
        w->Start(QStringLiteral("Игра"), QStringLiteral("game.example"));
        QTest::mouseClick(w->AddFolderButton(), Qt::LeftButton);  // beside it
        Retype(w->CaptionEdit(), QStringLiteral("Форумы"));
        w->Start(QStringLiteral("Общий"), QStringLiteral("forum.example"));  // into it
        w->Tree()->setCurrentItem(nullptr);
        w->Start(QStringLiteral("Почта"), QStringLiteral("mail.example"));
        w->show();
        // The drop points are worked out from the rows' screen geometry, so the window must really
        // be shown before any row rectangle means anything.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const auto shape = [w] { return Shown(*w).remove(QRegularExpression(QStringLiteral("=[^,\\]]*"))); };
        QCOMPARE(shape(), QStringLiteral("Игра, Форумы[Общий], Почта"));

        // The cases run in order, and each starts from the tree the previous one left. Case five
        // drops a folder onto a link inside it and expects no change; case six moves "Почта" back
        // out to the end of the root.
        const struct {
            const char* step;
            const char* item;
            const char* target;  // nullptr: below the last row
            double height;
            const char* after;
        } cases[] = {
            {"on a folder's middle: into it", "Игра", "Форумы", 0.5, "Форумы[Общий, Игра], Почта"},
            {"on a folder's top edge: before it", "Игра", "Форумы", 0.1, "Игра, Форумы[Общий], Почта"},
            {"on a link's lower half: after it", "Почта", "Общий", 0.8, "Игра, Форумы[Общий, Почта]"},
            {"on a link's upper half: before it", "Игра", "Почта", 0.2, "Форумы[Общий, Игра, Почта]"},
            {"a folder into itself", "Форумы", "Игра", 0.2, "Форумы[Общий, Игра, Почта]"},
            {"below the last row: the root's end", "Почта", nullptr, 0, "Форумы[Общий, Игра], Почта"},
        };
        for (const auto& c : cases) {
            // The current item is the one dragged, since Drop encodes the current index.
            w->Tree()->setCurrentItem(Find(w->Tree(), QString::fromUtf8(c.item)));
            Drop(*w, c.target ? Find(w->Tree(), QString::fromUtf8(c.target)) : nullptr, c.height);
            // On a failure the message gives the step's name and the shape actually found.
            QVERIFY2(shape() == QString::fromUtf8(c.after), qPrintable(QString::fromUtf8(c.step) + QStringLiteral(": ") + shape()));
            QCOMPARE(Stored(*w), Shown(*w));
            // The moved item stays chosen, so the caption field still shows it.
            QCOMPARE(w->CaptionEdit()->text(), QString::fromUtf8(c.item));  // still chosen
        }
        // What another program drops moves nothing.
        auto* text = new QMimeData;
        // A payload with only a URL in it, unlike the data the tree's own drag carries; Drop takes
        // it over and deletes it.
        text->setUrls({QUrl(QStringLiteral("http://other.example/"))});
        w->Tree()->setCurrentItem(Find(w->Tree(), QStringLiteral("Почта")));
        Drop(*w, Find(w->Tree(), QStringLiteral("Форумы")), 0.5, text);
        QCOMPARE(shape(), QStringLiteral("Форумы[Общий, Игра], Почта"));
        QCOMPARE(Stored(*w), Shown(*w));
    }

    void savedTreeComesBackOnTheNextRun() {
        qv::test::TempDir dir;
        {
            // The first Program lives only in this block. It saves, and is destroyed before the
            // second Program reads the same folder.
            Program p(dir.path());
            TLinksFrm* w = p.Links();
            w->Start(QStringLiteral("Игра"), QStringLiteral("http://game.example/"));
            w->Tree()->setCurrentItem(nullptr);
            QTest::mouseClick(w->AddFolderButton(), Qt::LeftButton);
            Retype(w->CaptionEdit(), QStringLiteral("Форумы"));
            w->Start(QStringLiteral("Общий форум"), QStringLiteral("forum.example/1"));
            // The second top-level item is "Форумы", so the new folder is nested inside it and the
            // next Start adds into that folder.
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
        // A link deep inside the nested folders is chosen, so the screenshot shows the tree opened
        // down to it.
        w->Choose(p.Section().find_child_by_attribute("caption", "Форумы")
                      .find_child_by_attribute("caption", "Кланы и союзы").first_child());
        qv::test::SaveScreenshot(*w, QStringLiteral("links_editor"));
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so the moc output for it is included
// right after.
QV_TEST_CLASS(TLinksFrmTest)
#include "TLinksFrmTest.moc"
