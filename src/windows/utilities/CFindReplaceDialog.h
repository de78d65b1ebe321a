#pragma once
// A find and replace dialog over a plain-text editor: search from the cursor (with or
// without case), select what is found; replace the selection and find the next, or replace
// everything. Without the replace field it is the find dialog.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qv {

class CFindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    CFindReplaceDialog(QPlainTextEdit& editor, QWidget* parent = nullptr);

    // Shows the dialog as the find dialog (replace false) or the replace dialog.
    void Open(bool replace);

    QLineEdit* FindEdit() const { return find_; }
    QLineEdit* ReplaceEdit() const { return replace_; }
    QCheckBox* CaseBox() const { return case_; }
    QPushButton* FindButton() const { return findNext_; }
    QPushButton* ReplaceButton() const { return replaceOne_; }
    QPushButton* ReplaceAllButton() const { return replaceAll_; }
    QLabel* StatusLabel() const { return status_; }

    // The operations behind the buttons. FindNext: true when found (and selected).
    bool FindNext();
    bool ReplaceOne();
    int ReplaceAll();

private:
    bool SelectionMatches() const;

    QPlainTextEdit& editor_;
    QLineEdit* find_ = nullptr;
    QLineEdit* replace_ = nullptr;
    QLabel* replaceLabel_ = nullptr;
    QCheckBox* case_ = nullptr;
    QPushButton* findNext_ = nullptr;
    QPushButton* replaceOne_ = nullptr;
    QPushButton* replaceAll_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace qv
