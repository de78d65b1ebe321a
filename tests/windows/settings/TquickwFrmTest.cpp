// The quick phrases window: its fields and labels, a label click, Ctrl+NumPad N without the
// window shown, written back on hide and at shutdown.
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "chat/CQuickPhrases.h"
#include "core/Cp1251.h"
#include "windows/RegisterAllWindows.h"
#include "windows/WindowRegistry.h"
#include "windows/common/WindowTestUtil.h"
#include "windows/settings/SettingsTestEnv.h"
#include "windows/settings/TquickwFrm.h"
#include "common/TestRegistry.h"

using namespace qv;

// Tests TquickwFrm, whose ten fields edit the phrases of a CQuickPhrases and whose labels read
// "Ctrl+NUMn". Clicking a label hands the field's text, in CP1251, to phraseHandler, skipping
// empty fields, and hiding the window writes the fields back into the phrases. Through the
// registry, the "insert" argument puts one stored phrase into the frame's chat line without
// showing the window, while opening without arguments shows it; RunShutdownSteps writes the edits
// into the "chatqwords" section.
class TquickwFrmTest : public QObject {
    Q_OBJECT
private slots:
    void fieldsLabelsAndLabelClick() {
        test::SettingsTestEnv env;
        CQuickPhrases phrases;
        phrases.Load(TQV::Section(env.data.usersDocument, "chatqwords"));
        TquickwFrm window(phrases);
        QCOMPARE(window.windowTitle(), QStringLiteral("Быстрые фразы"));
        QCOMPARE(window.Field(0)->objectName(), QStringLiteral("Edit0"));
        QCOMPARE(window.Label(9)->objectName(), QStringLiteral("Label9"));
        QCOMPARE(window.Label(7)->text(), QStringLiteral("Ctrl+NUM7"));
        // An empty section gives default phrases, and field 9 holds "Quovant #10", so the defaults
        // count from 1 while fields count from 0.
        QCOMPARE(window.Field(9)->text(), QStringLiteral("Quovant #10"));
        std::vector<std::string> sent;
        // The handler receives CP1251 bytes, which is why the expected value below is converted
        // with Cp1251::FromUtf8.
        window.phraseHandler = [&sent](const std::string& t) { sent.push_back(t); };
        window.Field(2)->setText(QStringLiteral("Всем привет"));
        window.show();
        QTest::mouseClick(window.Label(2), Qt::LeftButton);
        window.Field(3)->clear();
        // Field 3 was cleared, so this click adds nothing to sent.
        QTest::mouseClick(window.Label(3), Qt::LeftButton);  // empty: nothing
        QCOMPARE(sent, std::vector<std::string>{Cp1251::FromUtf8("Всем привет")});
        test::SaveScreenshot(window, QStringLiteral("quick_phrases"));
        window.hide();
        // The phrases object holds the edits only after hide() has written the fields back.
        QCOMPARE(phrases.Phrase(2), std::string("Всем привет"));
        QCOMPARE(phrases.Phrase(3), std::string());
    }

    void insertWithoutShowingAndSavedAtShutdown() {
        test::SettingsTestEnv env;
        pugi::xml_node section = TQV::Section(env.data.usersDocument, "chatqwords");
        // Ten items are stored, item i holding "фраза i".
        for (int i = 0; i < 10; ++i) section.append_child("item").text().set(("фраза " + std::to_string(i)).c_str());
        WindowRegistry registry;
        RegisterSettingsWindows(registry, env.context);
        // "insert" 3 picks item 3, "фраза 3", so the index counts from 0, like the fields.
        WindowArgs args{{"insert", "3"}};
        QVERIFY(registry.Open("TquickwFrm", args));
        QCOMPARE(env.frame.chatLine, std::vector<std::string>{Cp1251::FromUtf8("фраза 3")});
        auto* window = qobject_cast<TquickwFrm*>(registry.Existing("TquickwFrm"));
        QVERIFY(window);
        QVERIFY(!window->isVisible());
        // Out of range: nothing.
        WindowArgs far{{"insert", "12"}};
        // Index 12 is past the ten phrases, so nothing is added and the chat line keeps its single
        // entry.
        registry.Open("TquickwFrm", far);
        QCOMPARE(env.frame.chatLine.size(), size_t(1));
        // Shown normally without the argument; an edit reaches the file at shutdown.
        QVERIFY(registry.Open("TquickwFrm"));
        QVERIFY(window->isVisible());
        window->Field(5)->setText(QStringLiteral("новая"));
        // The shutdown steps write field 5 into the section; the loop then checks item 5 and that
        // there are still exactly ten items.
        registry.RunShutdownSteps();
        int i = 0;
        for (pugi::xml_node item : section.children("item")) {
            if (i == 5) QCOMPARE(QString::fromUtf8(item.text().get()), QStringLiteral("новая"));
            ++i;
        }
        QCOMPARE(i, 10);
        // Clear drops the registered windows before env goes out of scope.
        registry.Clear();
    }
};

QV_TEST_CLASS(TquickwFrmTest)
#include "TquickwFrmTest.moc"
