#pragma once
// The right half of the alert-rules window: every field of one rule, the pattern test and the
// formatting bar. It shows a rule and writes the fields back into one; the list and the
// choice of rule stay with the window.

#include <QWidget>
#include <functional>
#include <string>

#include "chat/FLASHITEM.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace qv {

class CFormattingBar;

class CFlashRuleEditor : public QWidget {
    Q_OBJECT
public:
    explicit CFlashRuleEditor(QWidget* parent = nullptr);

    // Shows every field of the rule.
    void Show(const FLASHITEM& rule);
    // Writes the fields (all but Enabled, which the list's check box holds) into the rule.
    void Store(FLASHITEM& rule) const;
    // An example fills the editor without applying it: type 1, sound and plug-in cleared.
    void ShowExample(const FLASHITEM& example);
    // The test button: compiles the pattern, searches the test text, shows the outcome in the
    // warning box; on a compile error selects two characters of the pattern at the offset.
    void RunTest();

    // The sound routine for the preview button (the program's player by default).
    std::function<void(const std::string& file)> playSound;
    // The file dialog of the browse button; tests replace it. "" when cancelled.
    std::function<QString()> askSoundFile;

    QLineEdit* NameEdit() const { return name_; }
    QComboBox* TypeBox() const { return type_; }
    QPlainTextEdit* PatternMemo() const { return pattern_; }
    QPlainTextEdit* TestMemo() const { return test_; }
    QPushButton* TestButton() const { return testButton_; }
    QCheckBox* SoundBox() const { return sound_; }
    QLineEdit* SoundEdit() const { return soundFile_; }
    QToolButton* PreviewButton() const { return preview_; }
    QPushButton* BrowseButton() const { return browse_; }
    QCheckBox* PluginBox() const { return plugin_; }
    QLineEdit* PluginEdit() const { return pluginFunc_; }
    QCheckBox* AnswerBox() const { return answer_; }
    QLineEdit* AnswerEdit() const { return answerText_; }
    QPlainTextEdit* ResultMemo() const { return result_; }
    CFormattingBar* FormattingBar() const { return bar_; }

private:
    void UpdateEnabled();

    QLineEdit* name_ = nullptr;
    QComboBox* type_ = nullptr;
    QPlainTextEdit* pattern_ = nullptr;
    QPlainTextEdit* test_ = nullptr;
    QPushButton* testButton_ = nullptr;
    QCheckBox* sound_ = nullptr;
    QLineEdit* soundFile_ = nullptr;
    QToolButton* preview_ = nullptr;
    QPushButton* browse_ = nullptr;
    QCheckBox* plugin_ = nullptr;
    QLineEdit* pluginFunc_ = nullptr;
    QCheckBox* answer_ = nullptr;
    QLineEdit* answerText_ = nullptr;
    QPlainTextEdit* result_ = nullptr;
    CFormattingBar* bar_ = nullptr;
};

}  // namespace qv
