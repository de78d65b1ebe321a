// The cast dialog and the cast-set editor.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "windows/common/WindowTestUtil.h"
#include "windows/game/TMagLogin.h"
#include "windows/game/TprodComplect.h"
#include "common/TestRegistry.h"

namespace qv {

// Each private slot runs as one Qt test, and the class is registered with the runner through
// QV_TEST_CLASS at the end of the file.
class CastWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Checks three things: the two flags of Prepare decide whether the target panel and the
    // parameter edit are shown, SetTargets fills the box and sets the current target, and the use
    // button fires the callback while the dialog stays open.
    void MagLoginShowsOnlyTheFieldsASpellTakes() {
        TMagLogin dialog;
        int used = 0;
        // The callback only counts calls, so the test can check that one click gives exactly one
        // use.
        dialog.onUse = [&] { ++used; };
        // Both flags are true here, so the checks below expect both the target panel and the
        // parameter edit, with the last argument as the edit's label.
        dialog.Prepare(QStringLiteral("Использовать: Огненный шар"), true, true, QStringLiteral("Предмет"));
        // The current target "Ветерок" is not one of the two listed names, yet Target() returns
        // it, so the shown target is taken as given and not looked up in the list.
        dialog.SetTargets({QStringLiteral("Сова"), QStringLiteral("Мрак")}, QStringLiteral("Ветерок"));
        dialog.show();
        // The visibility checks mean something only once the window is exposed, because children
        // of a hidden window report isVisible as false.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.TargetPanel()->isVisible());
        QVERIFY(dialog.ParamEdit()->isVisible());
        QCOMPARE(dialog.ParamLabel()->text(), QStringLiteral("Предмет"));
        QCOMPARE(dialog.Target(), QStringLiteral("Ветерок"));
        // Only the two listed names are entries; the current target adds none.
        QCOMPARE(dialog.TargetBox()->count(), 2);
        test::SaveScreenshot(dialog, QStringLiteral("TMagLogin"));

        QTest::mouseClick(dialog.UseButton(), Qt::LeftButton);
        QCOMPARE(used, 1);
        QVERIFY(dialog.isVisible());  // the dialog stays open after a use

        // A spell without a second parameter: the target only; the "mag:" target replaces it.
        dialog.Prepare(QStringLiteral("Использовать: Исцеление"), true, false, QString());
        // The first flag alone still shows the target panel.
        QVERIFY(dialog.TargetPanel()->isVisible());
        // With the second flag false, the parameter edit hides.
        QVERIFY(!dialog.ParamEdit()->isVisible());
        // SetTarget replaces the shown target, here with a name that is in the list.
        dialog.SetTarget(QStringLiteral("Мрак"));
        QCOMPARE(dialog.Target(), QStringLiteral("Мрак"));
        // With both flags false, the whole target panel is hidden.
        dialog.Prepare(QStringLiteral("Использовать: Свиток"), false, false, QString());
        QVERIFY(!dialog.TargetPanel()->isVisible());
        test::SaveScreenshot(dialog, QStringLiteral("TMagLogin_nothing"));
    }

    // Builds a user node with three magic items, two of them sharing the "fire" picture. It then
    // checks that the editor lists one entry per picture, creates a missing magicComplect section,
    // and edits sets and their spells directly in that XML.
    void CastSetEditorEditsTheUsersSets() {
        pugi::xml_document doc;
        pugi::xml_node user = doc.append_child("user");
        pugi::xml_node magic = user.append_child("magic");
        // Appends one magic item with picture, name and durability attributes.
        auto spell = [&](const char* img, const char* name, const char* durability) {
            pugi::xml_node e = magic.append_child("item");
            e.append_attribute("img").set_value(img);
            e.append_attribute("name").set_value(name);
            e.append_attribute("durability").set_value(durability);
        };
        // This item and the one two lines down differ only in durability, and both fall into the
        // single "fire" entry of the box.
        spell("fire", "Огненный шар (x2)", "0/3");
        spell("heal", "Исцеление", "1/5");
        spell("fire", "Огненный шар (x2)", "2/3");
        // The editor reads the user node through this getter. The lambda captures user by
        // reference, which holds because both are locals of this test.
        TprodComplect editor([&] { return user; });
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // One box entry per picture, sorted by name.
        QCOMPARE(editor.SpellBox()->count(), 2);
        QCOMPARE(editor.SpellBox()->itemText(0), QStringLiteral("Исцеление"));
        // The expected text drops "(x2)" but keeps the space before it.
        QCOMPARE(editor.SpellBox()->itemText(1), QStringLiteral("Огненный шар "));
        QVERIFY(user.child("magicComplect"));  // made when missing

        editor.CreateSet(QStringLiteral("Комплект №1"));
        editor.CreateSet(QString());  // an empty answer adds nothing
        // Only the named set was created.
        QCOMPARE(editor.Sets()->count(), 1);
        // AddSpell and RenameSet act on the current set, so one row must be selected first.
        editor.Sets()->setCurrentRow(0);
        // In the sorted box, index 1 is the fire entry and index 0 the healing one, so fire
        // becomes the set's first child and healing its last.
        editor.SpellBox()->setCurrentIndex(1);
        editor.AddSpell();
        editor.SpellBox()->setCurrentIndex(0);
        editor.AddSpell();
        QCOMPARE(editor.Spells()->count(), 2);
        // The set is read straight from the XML: AddSpell writes item nodes carrying the spell's
        // picture and name into the set node.
        pugi::xml_node set = user.child("magicComplect").first_child();
        QCOMPARE(QString::fromUtf8(set.attribute("caption").value()), QStringLiteral("Комплект №1"));
        QCOMPARE(QString::fromUtf8(set.first_child().attribute("img").value()), QStringLiteral("fire"));
        QCOMPARE(QString::fromUtf8(set.last_child().attribute("name").value()), QStringLiteral("Исцеление"));
        // The caption attribute of the same node is rewritten in place.
        editor.RenameSet(QStringLiteral("Атака"));
        QCOMPARE(QString::fromUtf8(set.attribute("caption").value()), QStringLiteral("Атака"));
        test::SaveScreenshot(editor, QStringLiteral("TprodComplect"));

        // Removing row 0 drops the fire spell, so heal becomes the first child.
        editor.Spells()->setCurrentRow(0);
        editor.RemoveSpell();
        QCOMPARE(QString::fromUtf8(set.first_child().attribute("img").value()), QStringLiteral("heal"));
        // The only set goes, leaving magicComplect childless and the list empty.
        editor.RemoveSet();
        QVERIFY(!user.child("magicComplect").first_child());
        QCOMPARE(editor.Sets()->count(), 0);
    }
};

}  // namespace qv

// Registers the class with the runner; the moc include that follows compiles the meta-object code
// for a Q_OBJECT class defined in a .cpp file.
QV_TEST_CLASS(qv::CastWindowsTest)
#include "CastWindowsTest.moc"
