#pragma once
// The alert-rules window: the rule list (a check box per rule for Enabled) beside the editor of
// the selected rule. It edits the program's CFlashList in place, so an applied rule acts on the
// next chat line; the list is saved with the user data at exit.

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;
class QToolButton;

namespace qv {

class CFlashList;
class CFlashRuleEditor;

class TFlashListForm : public QDialog {
    Q_OBJECT
public:
    explicit TFlashListForm(CFlashList& rules, QWidget* parent = nullptr);

    // Rebuilds the list from the rules (done before each showing).
    void Reload();
    // The toolbar's commands and the apply button.
    void NewRule();
    void DeleteRule();
    void Apply();
    void ShowExample(int index);

    QListWidget* RuleList() const { return list_; }
    CFlashRuleEditor* Editor() const { return editor_; }
    QPushButton* ApplyButton() const { return apply_; }
    QCheckBox* OnlyMatchingBox() const { return onlyMatching_; }
    QToolButton* ExamplesButton() const { return examples_; }

private:
    void Selected();

    CFlashList& rules_;
    QListWidget* list_ = nullptr;
    CFlashRuleEditor* editor_ = nullptr;
    QPushButton* apply_ = nullptr;
    QCheckBox* onlyMatching_ = nullptr;
    QToolButton* examples_ = nullptr;
    bool filling_ = false;
};

}  // namespace qv
