// The plug-ins window and dialog, and the page calls of the plug-ins.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include "browser/ExternalTypes.h"
#include "core/Cp1251.h"
#include "windows/common/WindowTestUtil.h"
#include "windows/settings/CPluginBridge.h"
#include "windows/settings/SettingsTestEnv.h"
#include "windows/settings/TPluginAddFrm.h"
#include "windows/settings/TPluginFrm.h"
#include "common/TestRegistry.h"

using namespace qv;

namespace {
// Tests the plug-ins settings window TPluginFrm, its add and edit dialog TPluginAddFrm, and the
// static CPluginBridge calls that plug-in pages make for their files. Each test builds a fresh
// SettingsTestEnv and a window over its data; modal dialogs are answered by a zero-delay QTimer
// queued just before Add or EditSelected, so the lambda runs once the dialog's own event loop is
// spinning and finds it through AddDialog. The Element helper builds an object ExtValue of kind
// "element" whose "xml" field carries the markup, the shape SavePluginXml needs as its second
// argument.
ExtValue Element(const std::string& xml) {
    ExtValue v;
    v.type = ExtValue::Type::Object;
    v.objectKind = "element";
    v.fields = {{"xml", xml}};
    return v;
}
}  // namespace

class TPluginFrmTest : public QObject {
    Q_OBJECT
private slots:
    void loadAddEditRemoveSave() {
        test::SettingsTestEnv env;
        pugi::xml_node section = TQV::Section(env.data.usersDocument, "plugins");
        // Three entries get fid 0 to 2, and only i == 1 gets state 0, so row 1 starts unchecked
        // and the other rows start checked.
        for (int i = 0; i < 3; ++i) {
            pugi::xml_node item = section.append_child("item");
            item.append_attribute("fid").set_value(i);
            item.append_attribute("file").set_value((env.dir.path() + "plugins/p" + std::to_string(i) + ".js").c_str());
            item.append_attribute("Name").set_value(("Плагин " + std::to_string(i)).c_str());
            item.append_attribute("state").set_value(i == 1 ? 0 : 1);
        }
        // The window reads the "plugins" section when it is built, so the entries must be appended
        // before this line.
        TPluginFrm window(env.data, env.settings.programFolder);
        QCOMPARE(window.windowTitle(), QStringLiteral("Плагины"));
        QTreeWidget* tree = window.Tree();
        QCOMPARE(tree->topLevelItemCount(), 3);
        QCOMPARE(tree->topLevelItem(1)->checkState(0), Qt::Unchecked);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Плагин 0"));
        // Ticking a line sets its entry's state.
        tree->topLevelItem(1)->setCheckState(0, Qt::Checked);
        // Entries() keeps the tree's row order here, so row 1 and entry 1 are the same plug-in.
        QCOMPARE(window.List().Entries()[1].state, 1);

        // Add: the dialog's browse finds the function; the file is copied into plugins.
        test::WriteFile(env.dir / "src/alert.js", "// x\nfunction OnAlert(targetName) { }\n");
        // Queued before window.Add(), so it fires only inside the dialog's modal loop; queued
        // after Add, it would run once Add had already returned.
        QTimer::singleShot(0, [&] {
            TPluginAddFrm* add = window.AddDialog();
            QVERIFY(add);
            // These are the dialog's texts before any file is chosen.
            QCOMPARE(add->FileEdit()->text(), QStringLiteral("plugins/plugin.htm"));
            QCOMPARE(add->FunctionEdit()->text(), QStringLiteral("SomeFunc()"));
            QCOMPARE(add->NameEdit()->text(), QStringLiteral("PluginName"));
            // FileChosen is called directly, as the browse button would; the function field is
            // filled from "function OnAlert(" found in the file's text.
            add->FileChosen(QString::fromStdString(env.dir / "src/alert.js"));
            QCOMPARE(add->FunctionEdit()->text(), QStringLiteral("OnAlert"));
            add->NameEdit()->setText(QStringLiteral("Тревога"));
            test::SaveScreenshot(*add, QStringLiteral("plugin_add_dialog"));
            add->accept();
        });
        window.Add();
        QCOMPARE(tree->topLevelItemCount(), 4);
        // After adding, column 0 shows the function name OnAlert rather than the typed name, and
        // column 1 shows the full path of the copy under plugins.
        QCOMPARE(tree->topLevelItem(3)->text(0), QStringLiteral("OnAlert"));
        QCOMPARE(tree->topLevelItem(3)->text(1), QString::fromStdString(env.dir / "plugins/alert.js"));
        QCOMPARE(tree->topLevelItem(3)->toolTip(1), tree->topLevelItem(3)->text(1));
        QVERIFY(test::FileExists(env.dir / "plugins/alert.js"));
        test::SaveScreenshot(window, QStringLiteral("plugins_window"));

        // Edit: the line's caption becomes the name.
        tree->setCurrentItem(tree->topLevelItem(3));
        QTimer::singleShot(0, [&] {
            TPluginAddFrm* add = window.AddDialog();
            QCOMPARE(add->FunctionEdit()->text(), QStringLiteral("OnAlert"));
            add->NameEdit()->setText(QStringLiteral("Тревога 2"));
            add->accept();
        });
        // EditSelected opens the same dialog, filled from the current row, and applies the typed
        // name as the row's caption.
        window.EditSelected();
        QCOMPARE(tree->topLevelItem(3)->text(0), QStringLiteral("Тревога 2"));

        // Remove the first: the others are saved with fid 0, 1, 2.
        tree->setCurrentItem(tree->topLevelItem(0));
        // After row 0 is removed, Save numbers fid from 0 in list order: the old fid 1 and 2
        // become 0 and 1, and the added entry becomes 2.
        window.RemoveSelected();
        window.Save();
        std::vector<std::pair<int, QString>> saved;
        for (pugi::xml_node item : section.children("item"))
            saved.emplace_back(item.attribute("fid").as_int(), QString::fromUtf8(item.attribute("Name").value()));
        const std::vector<std::pair<int, QString>> expected = {
            {0, QStringLiteral("Плагин 1")}, {1, QStringLiteral("Плагин 2")}, {2, QStringLiteral("Тревога 2")}};
        QCOMPARE(saved, expected);
        // The first saved item is the old row 1, which was ticked above, so its state is saved as
        // 1 and not as its loaded 0.
        QCOMPARE(section.child("item").attribute("state").as_int(), 1);
    }

    // The shipped example goes into the list as a copy in plugins; the configuration page opens
    // in the client's browser only when it exists.
    void exampleAndConfigurationPage() {
        test::SettingsTestEnv env;
        TPluginFrm window(env.data, env.settings.programFolder);
        QStringList opened;
        // OnOpenPage collects the addresses instead of handing them to a browser, so the test can
        // see what would open.
        window.OnOpenPage = [&opened](const QString& address) { opened << address; };
        // AddExample copies the shipped example into programFolder/plugins and appends a single
        // entry whose caption is its function name.
        QVERIFY(window.AddExample());
        QCOMPARE(window.Tree()->topLevelItemCount(), 1);
        const CPluginList::Entry& example = window.List().Entries()[0];
        QCOMPARE(example.file, env.settings.programFolder + "plugins/example.js");
        QVERIFY(test::ReadFile(example.file).find("function qvExampleGreeting(targetName)") != std::string::npos);
        QCOMPARE(window.Tree()->topLevelItem(0)->text(0), QStringLiteral("qvExampleGreeting"));

        // With no plugins/config.htm the button is disabled and OpenConfigPage opens nothing.
        QVERIFY(!window.ConfigButton()->isEnabled());
        window.OpenConfigPage();
        QVERIFY(opened.isEmpty());
        test::WriteFile(env.settings.programFolder + "plugins/config.htm", "<p>Настройки</p>");
        // Load checks for the file again, which is what enables the button.
        window.Load();
        QVERIFY(window.ConfigButton()->isEnabled());
        window.OpenConfigPage();
        // The address handed over is the file URL of config.htm, not a plain path.
        QCOMPARE(opened, QStringList{QUrl::fromLocalFile(QString::fromStdString(env.settings.programFolder +
                                                                                "plugins/config.htm")).toString()});
    }

    void cancelledAddChangesNothing() {
        test::SettingsTestEnv env;
        TPluginFrm window(env.data, env.settings.programFolder);
        // Rejecting the dialog leaves both the tree and the entry list empty.
        QTimer::singleShot(0, [&] { window.AddDialog()->reject(); });
        window.Add();
        QCOMPARE(window.Tree()->topLevelItemCount(), 0);
        QVERIFY(window.List().Entries().empty());
    }

    void pageCallsWorkInThePluginsFolderOnly() {
        test::SettingsTestEnv env;
        const std::string folder = env.settings.programFolder;
        ExtCall save;
        // The element's markup is passed as CP1251, yet the loaded text compares equal to the
        // UTF-8 literal, so saving and loading convert between the two.
        save.args = {ExtValue::Str("data.xml"), Element(Cp1251::FromUtf8("<store n=\"Привет\"/>"))};
        // The bare file name is resolved inside the plugins folder under folder.
        CPluginBridge::SavePluginXml(folder, save);
        QVERIFY(test::FileExists(env.dir / "plugins/data.xml"));
        ExtCall load;
        load.args = {ExtValue::Str("data.xml")};
        CPluginBridge::LoadPluginXml(folder, load);
        QCOMPARE(load.result.kind, ExtResult::Kind::Xml);
        QCOMPARE(QString::fromStdString(load.result.text), QStringLiteral("<store n=\"Привет\"/>"));

        // A parent-relative name, an absolute path and a name with a subfolder are each refused by
        // both calls, and the load leaves its result kind None.
        for (const std::string& name : {std::string("../x.xml"), env.dir / "abs.xml", std::string("a/b.xml")}) {
            ExtCall bad;
            bad.args = {ExtValue::Str(name), Element("<a/>")};
            CPluginBridge::SavePluginXml(folder, bad);
            ExtCall read;
            read.args = {ExtValue::Str(name)};
            CPluginBridge::LoadPluginXml(folder, read);
            QCOMPARE(read.result.kind, ExtResult::Kind::None);
        }
        // None of the refused names created a file outside plugins or a subfolder inside it.
        QVERIFY(!test::FileExists(env.dir / "x.xml"));
        QVERIFY(!test::FileExists(env.dir / "abs.xml"));
        QVERIFY(!test::FileExists(env.dir / "plugins/a"));
        // A second argument that is not an element writes nothing.
        ExtCall text;
        text.args = {ExtValue::Str("t.xml"), ExtValue::Str("<a/>")};
        CPluginBridge::SavePluginXml(folder, text);
        QVERIFY(!test::FileExists(env.dir / "plugins/t.xml"));

        ExtCall config;
        // With no config.htm the call still gives a Text result, with empty text; the same call
        // object is then reused to read the file once it exists.
        CPluginBridge::PluginsConfig(folder, config);
        QCOMPARE(config.result.kind, ExtResult::Kind::Text);
        QCOMPARE(config.result.text, std::string());
        test::WriteFile(env.dir / "plugins/config.htm", "<b>cfg</b>");
        CPluginBridge::PluginsConfig(folder, config);
        QCOMPARE(config.result.text, std::string("<b>cfg</b>"));
    }
};

QV_TEST_CLASS(TPluginFrmTest)
#include "TPluginFrmTest.moc"
