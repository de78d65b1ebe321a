// The alert-rules window: rules edited in the window survive Save/Load with every field, the
// test button reports and selects compile errors at the right character, the formatting bar,
// examples, deleting and the sound preview.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <pugixml.hpp>

#include "chat/CFlashList.h"
#include "core/CLocalizer.h"
#include "core/Cp1251.h"
#include "core/MessageBoxes.h"
#include "windows/chat/CFlashRuleEditor.h"
#include "windows/chat/CFormattingBar.h"
#include "windows/chat/TFlashListForm.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"

using qv::CFlashList;
using qv::FLASHITEM;
using qv::TFlashListForm;

namespace {
// Turns a UTF-8 literal into the CP1251 bytes that FLASHITEM fields hold, so comparisons with them
// match byte for byte.
std::string Cp(const char* utf8) { return qv::Cp1251::FromUtf8(utf8); }
}  // namespace

class TFlashListFormTest : public QObject {
    Q_OBJECT
private slots:
    // The captions are compared against the Russian language file, so it is loaded once before any
    // slot.
    void initTestCase() { QVERIFY(qv::Localizer().LoadFile(QV_RESOURCES_DIR "/language/QV_RUS.LNG")); }

    void captionsComeFromTheLanguageFile() {
        CFlashList rules;
        TFlashListForm form(rules);
        QCOMPARE(form.windowTitle(), QStringLiteral("Правила оповещения"));
        QCOMPARE(form.OnlyMatchingBox()->text(), QStringLiteral("Показывать только совпадения"));
        QCOMPARE(form.Editor()->TypeBox()->count(), 3);
        QCOMPARE(form.Editor()->TypeBox()->itemText(2), QStringLiteral("Скрыть сообщение"));
        QCOMPARE(form.Editor()->TestMemo()->toPlainText(), QStringLiteral("Text for testing RegExp"));
        // Apply stays disabled while there is no rule. NewRule enables it, as the next slots show.
        QVERIFY(!form.ApplyButton()->isEnabled());
    }

    void emptyListSaysHowToBegin() {
        CFlashList rules;
        TFlashListForm form(rules);
        // The empty list carries a hint that names the new-rule action. ShowsEmptyHint also looks
        // for painted pixels, so it shows the form.
        QVERIFY(qv::test::ShowsEmptyHint(*form.RuleList(), QStringLiteral("Новое правило")));
        qv::test::SaveScreenshot(form, QStringLiteral("TFlashListForm_empty"));
        form.NewRule();
        // Adding a rule hides the hint.
        QVERIFY(!qv::CEmptyListHint::Of(form.RuleList())->Showing());
    }

    void appliedRuleSurvivesSaveAndLoadWithEveryField() {
        CFlashList rules;
        {
            TFlashListForm form(rules);
            form.NewRule();
            // A new rule takes the default name "Правило" until Apply renames it.
            QCOMPARE(form.RuleList()->item(0)->text(), QStringLiteral("Правило"));
            QVERIFY(form.ApplyButton()->isEnabled());
            auto* e = form.Editor();
            e->NameEdit()->setText(QStringLiteral("Лекарь"));
            // kReplace is used as a combo index, so the FLASHITEM type values must follow the
            // order of the TypeBox items.
            e->TypeBox()->setCurrentIndex(FLASHITEM::kReplace);
            e->PatternMemo()->setPlainText(QStringLiteral("(врач|лекарь) (\\w+)"));
            e->SoundBox()->setChecked(true);
            e->SoundEdit()->setText(QStringLiteral("/home/игрок/звуки/зов.wav"));
            e->PluginBox()->setChecked(true);
            // In the plugin call, \2 is the second capture group.
            e->PluginEdit()->setText(QStringLiteral("heal(\\2)"));
            e->AnswerBox()->setChecked(true);
            e->AnswerEdit()->setText(QStringLiteral("Иду, жди"));
            // In the result, \0 is the whole match, here wrapped in bold.
            e->ResultMemo()->setPlainText(QStringLiteral("<b>\\0</b>"));
            // The item's check box is what sets Enabled.
            form.RuleList()->item(0)->setCheckState(Qt::Checked);
            // Apply copies the editor into the rule and renames the list item after it.
            QTest::mouseClick(form.ApplyButton(), Qt::LeftButton);
            QCOMPARE(form.RuleList()->item(0)->text(), QStringLiteral("Лекарь"));
            qv::test::SaveScreenshot(form, QStringLiteral("flash_list_form"));
        }
        const FLASHITEM& r = rules.items.at(0);
        QVERIFY(r.Enabled);
        QCOMPARE(r.Name, Cp("Лекарь"));
        QCOMPARE(int(r.Type), int(FLASHITEM::kReplace));
        QCOMPARE(r.Pattern, Cp("(врач|лекарь) (\\w+)"));

        // The rule acts on the next line at once, its call text built from the match.
        std::string line = Cp("нужен врач Ивану");
        std::string called;
        rules.pluginHandler = [&](const std::string& t) { called = t; };
        // The rule has sound checked, so an empty sound handler keeps ApplyRules from reaching a
        // real player.
        rules.soundHandler = [](const std::string&) {};
        rules.ApplyRules(line);
        QCOMPARE(line, Cp("нужен <b>врач Ивану</b>"));
        QCOMPARE(called, Cp("heal(Ивану)"));

        // Save writes to an in-memory node and Load reads that same node, so the round trip needs
        // no file.
        pugi::xml_document doc;
        pugi::xml_node node = doc.append_child("flashlist");
        rules.Save(node);
        CFlashList loaded;
        loaded.Load(node);
        // A fresh form over the loaded list must show every field the first form set.
        TFlashListForm form(loaded);
        QCOMPARE(form.RuleList()->count(), 1);
        QCOMPARE(form.RuleList()->item(0)->checkState(), Qt::Checked);
        // Selecting the row is what fills the editor from the rule.
        form.RuleList()->setCurrentRow(0);
        auto* e = form.Editor();
        QCOMPARE(e->NameEdit()->text(), QStringLiteral("Лекарь"));
        QCOMPARE(e->TypeBox()->currentIndex(), int(FLASHITEM::kReplace));
        QCOMPARE(e->PatternMemo()->toPlainText(), QStringLiteral("(врач|лекарь) (\\w+)"));
        QVERIFY(e->SoundBox()->isChecked());
        QCOMPARE(e->SoundEdit()->text(), QStringLiteral("/home/игрок/звуки/зов.wav"));
        QVERIFY(e->PluginBox()->isChecked());
        QCOMPARE(e->PluginEdit()->text(), QStringLiteral("heal(\\2)"));
        QVERIFY(e->AnswerBox()->isChecked());
        QCOMPARE(e->AnswerEdit()->text(), QStringLiteral("Иду, жди"));
        QCOMPARE(e->ResultMemo()->toPlainText(), QStringLiteral("<b>\\0</b>"));
        // The result memo is enabled because the restored type is kReplace.
        QVERIFY(e->ResultMemo()->isEnabled());
        // The sound edit and the preview button are enabled because the sound box came back
        // checked.
        QVERIFY(e->SoundEdit()->isEnabled() && e->PreviewButton()->isEnabled());
    }

    // Each row gives a pattern, the character offset where its compile error is selected, and the
    // selected text from there to the end.
    void testButtonSelectsTheErrorOffset_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("selected");
        // An unclosed group fails at offset 1, just past its only character, so the selection is
        // empty.
        QTest::newRow("unclosed group at the end") << "(" << 1 << "";
        // The offset counts characters. "врач" is four characters, so the stray ")" sits at 4,
        // where UTF-8 bytes would give 8.
        QTest::newRow("Cyrillic before the error counts in characters") << "врач)ы" << 4 << ")ы";
        // "ab*+" is read, and the error is reported at offset 4, the "?".
        QTest::newRow("bad repeat") << "ab*+?c" << 4 << "?c";
    }
    void testButtonSelectsTheErrorOffset() {
        QFETCH(QString, pattern);
        QFETCH(int, offset);
        QFETCH(QString, selected);
        CFlashList rules;
        TFlashListForm form(rules);
        form.Editor()->PatternMemo()->setPlainText(pattern);
        // The capture records every message box the click raises, so the test can read its text.
        qv::MessageBoxCapture boxes;
        QTest::mouseClick(form.Editor()->TestButton(), Qt::LeftButton);
        // One click gives exactly one box, and its text names the offset.
        QCOMPARE(int(boxes.Boxes().size()), 1);
        const QString text = QString::fromStdString(boxes.Boxes()[0].text);
        QVERIFY2(text.contains(QStringLiteral(" at offset ")), qPrintable(text));
        // The editor's cursor selects from the error offset to the end of the pattern.
        const QTextCursor c = form.Editor()->PatternMemo()->textCursor();
        QCOMPARE(c.selectionStart(), offset);
        QCOMPARE(c.selectedText(), selected);
    }

    void testButtonListsTheGroups() {
        CFlashList rules;
        TFlashListForm form(rules);
        // Upper-case "ВРАЧ" must match "врач", so matching ignores case for Cyrillic too.
        form.Editor()->PatternMemo()->setPlainText(QStringLiteral("(ВРАЧ)|(лекарь)"));
        form.Editor()->TestMemo()->setPlainText(QStringLiteral("нужен врач"));
        qv::MessageBoxCapture boxes;
        QTest::mouseClick(form.Editor()->TestButton(), Qt::LeftButton);
        form.Editor()->TestMemo()->setPlainText(QStringLiteral("никого"));
        QTest::mouseClick(form.Editor()->TestButton(), Qt::LeftButton);
        // Each click gives one box: first the groups found, then the not-found message.
        QCOMPARE(int(boxes.Boxes().size()), 2);
        const QString found = QString::fromStdString(boxes.Boxes()[0].text);
        // The listing's lines end in CR LF.
        QVERIFY2(found.contains(QStringLiteral("Найдено:\r\n")), qPrintable(found));
        QVERIFY(found.contains(QStringLiteral("0: врач\r\n")));
        QVERIFY(found.contains(QStringLiteral("1: врач\r\n")));
        QVERIFY(!found.contains(QStringLiteral("2: ")));  // group 2 took no part
        QVERIFY(QString::fromStdString(boxes.Boxes()[1].text).contains(QStringLiteral("Не обнаружено")));
    }

    void formattingBarRewritesTheResult() {
        CFlashList rules;
        TFlashListForm form(rules);
        auto* bar = form.Editor()->FormattingBar();
        // Bold with the bar's starting colours wraps \0 in a styled font tag with a white
        // background and black text.
        QTest::mouseClick(bar->BoldButton(), Qt::LeftButton);
        QCOMPARE(form.Editor()->ResultMemo()->toPlainText(),
                 QStringLiteral("<font style=\"font-weight: bold; background-color: #FFFFFF; color: #000000; \">\\0</font>"));
        // askColour takes the place of the colour dialog. It receives the current colour and
        // returns the one chosen.
        bar->askColour = [](const QColor&) { return QColor(0x66, 0x66, 0xff); };
        QTest::mouseClick(bar->UnderlineButton(), Qt::LeftButton);
        QTest::mouseClick(bar->ColourButton(), Qt::LeftButton);
        // Underline wraps the whole font tag in <u>. The colour then rewrites only the background
        // inside it, to #6666FF.
        QCOMPARE(form.Editor()->ResultMemo()->toPlainText(),
                 QStringLiteral("<u><font style=\"font-weight: bold; background-color: #6666FF; color: #000000; \">\\0</font></u>"));
        // A cancelled dialog keeps the colour.
        bar->askColour = [](const QColor&) { return QColor(); };
        QTest::mouseClick(bar->ColourButton(), Qt::LeftButton);
        // The invalid QColor counts as a cancelled dialog, so the colour stays as it was.
        QCOMPARE(bar->Colour(), QColor(0x66, 0x66, 0xff));
        // Only a replacing rule has a result.
        form.Editor()->TypeBox()->setCurrentIndex(FLASHITEM::kSuppress);
        QVERIFY(!form.Editor()->ResultMemo()->isEnabled());
        QVERIFY(!bar->isEnabled());
    }

    void exampleFillsTheEditorWithoutApplying() {
        CFlashList rules;
        rules.items.push_back(CFlashList::NewRule());
        TFlashListForm form(rules);
        form.RuleList()->setCurrentRow(0);
        form.Editor()->SoundBox()->setChecked(true);
        form.Editor()->SoundEdit()->setText(QStringLiteral("a.wav"));
        // Example 2 is a replacing rule named "Нужен врач". Showing it clears the sound fields set
        // just before.
        form.ShowExample(2);
        QCOMPARE(form.Editor()->NameEdit()->text(), QStringLiteral("Нужен врач"));
        QCOMPARE(form.Editor()->TypeBox()->currentIndex(), int(FLASHITEM::kReplace));
        QVERIFY(!form.Editor()->SoundBox()->isChecked());
        QVERIFY(form.Editor()->SoundEdit()->text().isEmpty());
        // The example fills only the editor, so the stored rule keeps its old name until Apply.
        QCOMPARE(rules.items[0].Name, Cp("Правило"));
        form.Apply();
        QCOMPARE(rules.items[0].Name, Cp("Нужен врач"));
        // Apply copies the example's pattern into the selected rule.
        QCOMPARE(rules.items[0].Pattern, CFlashList::Examples()[2].rule.Pattern);
    }

    void checkBoxesDeleteAndOnlyMatching() {
        CFlashList rules;
        FLASHITEM a = CFlashList::NewRule();
        a.Name = "a";
        FLASHITEM b = CFlashList::NewRule();
        b.Name = "b";
        b.Pattern = "xyz";
        rules.items = {a, b};
        TFlashListForm form(rules);
        // Ticking a box writes Enabled to the rule at once, without Apply.
        form.RuleList()->item(1)->setCheckState(Qt::Checked);
        QVERIFY(rules.items[1].Enabled);
        form.RuleList()->setCurrentRow(0);
        // DeleteRule removes the current row's rule from both rules.items and the list widget.
        form.DeleteRule();
        QCOMPARE(int(rules.items.size()), 1);
        QCOMPARE(rules.items[0].Name, std::string("b"));
        QCOMPARE(form.RuleList()->count(), 1);
        form.OnlyMatchingBox()->setChecked(true);
        // The box writes showOnlyMatching at once.
        QVERIFY(rules.showOnlyMatching);
        std::string line = "nothing matches";
        rules.ApplyRules(line);
        // With only-matching on, a line that no rule matches is emptied. Rule "b" wants "xyz",
        // which is not in the line.
        QVERIFY(line.empty());
    }

    void previewPlaysTheTrimmedFile() {
        CFlashList rules;
        TFlashListForm form(rules);
        std::vector<std::string> played;
        // playSound takes the place of the player so the test can record the file names.
        form.Editor()->playSound = [&](const std::string& f) { played.push_back(f); };
        // Preview is disabled until the sound box is checked.
        QVERIFY(!form.Editor()->PreviewButton()->isEnabled());
        form.Editor()->SoundBox()->setChecked(true);
        QVERIFY(form.Editor()->PreviewButton()->isEnabled() && form.Editor()->BrowseButton()->isEnabled());
        form.Editor()->SoundEdit()->setText(QStringLiteral("   "));
        // Blanks trim to an empty name, so nothing is played.
        QTest::mouseClick(form.Editor()->PreviewButton(), Qt::LeftButton);
        form.Editor()->SoundEdit()->setText(QStringLiteral(" /tmp/звон.wav "));
        // The surrounding spaces are trimmed, so this second click makes the only call.
        QTest::mouseClick(form.Editor()->PreviewButton(), Qt::LeftButton);
        QCOMPARE(played, std::vector<std::string>{"/tmp/звон.wav"});
        // askSoundFile takes the place of the file dialog, and Browse puts its answer into the
        // sound edit.
        form.Editor()->askSoundFile = [] { return QStringLiteral("/tmp/гонг.mp3"); };
        QTest::mouseClick(form.Editor()->BrowseButton(), Qt::LeftButton);
        QCOMPARE(form.Editor()->SoundEdit()->text(), QStringLiteral("/tmp/гонг.mp3"));
    }
};

QV_TEST_CLASS(TFlashListFormTest)
#include "TFlashListFormTest.moc"
