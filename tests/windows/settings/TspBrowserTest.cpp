// The smiley window: the table's smileys as buttons; a choice goes to the chat line, or to the
// forum page when opened with a value.
#include <QTest>
#include <QToolButton>

#include "windows/RegisterAllWindows.h"
#include "windows/WindowRegistry.h"
#include "windows/common/WindowTestUtil.h"
#include "windows/settings/SettingsTestEnv.h"
#include "windows/settings/TspBrowser.h"
#include "common/TestRegistry.h"

using namespace qv;

// Tests TspBrowser, which shows a button for each usable smiley in the common table's "smiles"
// section, with the code ":img:" for each. Opened without arguments, a click appends that code to
// the frame's chat line; opened again with a "value" argument, the same window runs a QVAddSmile
// script in the tab instead. Entries without a width and height, and image names that are not
// smiley codes, get no button.
class TspBrowserTest : public QObject {
    Q_OBJECT
private slots:
    void smileysOfTheTableGoToTheChatLineOrTheForum() {
        test::SettingsTestEnv env;
        pugi::xml_node smiles = env.data.commonDocument.root.child("smiles");
        QVERIFY(smiles);
        // Incomplete entries and names that are not smiley codes are not shown.
        smiles.append_child("smile").append_attribute("img").set_value("nowidth");
        pugi::xml_node bad = smiles.append_child("smile");
        bad.append_attribute("img").set_value("a'b");
        bad.append_attribute("width").set_value(15);
        bad.append_attribute("height").set_value(15);
        WindowRegistry registry;
        RegisterSettingsWindows(registry, env.context);
        QVERIFY(registry.Open("TspBrowser"));
        auto* window = qobject_cast<TspBrowser*>(registry.Existing("TspBrowser"));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Смайлики ... :-)"));
        const std::vector<std::string> codes = window->Codes();
        QVERIFY(codes.size() >= 2);
        // Codes are the img name wrapped in colons; the first one in the shipped table is
        // ":smile:".
        QCOMPARE(codes[0], std::string(":smile:"));
        for (const std::string& c : codes) QVERIFY(c != ":nowidth:" && c != ":a'b:");
        QTest::mouseClick(window->Button(1), Qt::LeftButton);
        // Opened without arguments, a click appends that code to the chat line.
        QCOMPARE(env.frame.chatLine, std::vector<std::string>{codes[1]});
        test::SaveScreenshot(*window, QStringLiteral("smileys"));

        WindowArgs forum{{"value", "window"}};
        // Opening again with "value" switches the existing window to the forum script.
        QVERIFY(registry.Open("TspBrowser", forum));
        QTest::mouseClick(window->Button(0), Qt::LeftButton);
        QCOMPARE(env.frame.tabScripts, std::vector<std::string>{"if(window.QVAddSmile)QVAddSmile(':smile:');"});
        // In forum mode the chat line still has just the one code from the first click.
        QCOMPARE(env.frame.chatLine.size(), size_t(1));
        registry.Clear();
    }
};

QV_TEST_CLASS(TspBrowserTest)
#include "TspBrowserTest.moc"
