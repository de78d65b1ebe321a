/*
 * Find and replace dialog bound by reference to one QPlainTextEdit, which must outlive it. Open
 * switches between find and replace mode by hiding the replace row, and it seeds the search field
 * from a single-line selection. FindNext searches forward from the editor's cursor and selects the
 * hit. ReplaceOne replaces the selection only when it still equals the search text, then moves on.
 * ReplaceAll rewrites every occurrence from the document start; the status label reports misses
 * and replacement counts.
 */
#include "windows/utilities/CFindReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace qv {

CFindReplaceDialog::CFindReplaceDialog(QPlainTextEdit& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
    find_ = new QLineEdit(this);
    replace_ = new QLineEdit(this);
    auto* findLabel = new QLabel(QStringLiteral("Найти:"), this);
    replaceLabel_ = new QLabel(QStringLiteral("Заменить на:"), this);
    findLabel->setBuddy(find_);
    replaceLabel_->setBuddy(replace_);
    case_ = new QCheckBox(QStringLiteral("С учётом регистра"), this);
    findNext_ = new QPushButton(QStringLiteral("Найти далее"), this);
    replaceOne_ = new QPushButton(QStringLiteral("Заменить"), this);
    replaceAll_ = new QPushButton(QStringLiteral("Заменить все"), this);
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    status_ = new QLabel(this);
    // Enter in either field runs Find rather than a replace.
    findNext_->setDefault(true);

    connect(findNext_, &QPushButton::clicked, this, &CFindReplaceDialog::FindNext);
    connect(replaceOne_, &QPushButton::clicked, this, &CFindReplaceDialog::ReplaceOne);
    connect(replaceAll_, &QPushButton::clicked, this, &CFindReplaceDialog::ReplaceAll);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* grid = new QGridLayout(this);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(find_, 0, 1);
    grid->addWidget(findNext_, 0, 2);
    grid->addWidget(replaceLabel_, 1, 0);
    grid->addWidget(replace_, 1, 1);
    grid->addWidget(replaceOne_, 1, 2);
    grid->addWidget(case_, 2, 1);
    grid->addWidget(replaceAll_, 2, 2);
    grid->addWidget(status_, 3, 0, 1, 2);
    grid->addWidget(close, 3, 2);
    grid->setColumnStretch(1, 1);
}

void CFindReplaceDialog::Open(bool replace) {
    setWindowTitle(replace ? QStringLiteral("Заменить") : QStringLiteral("Найти"));
    // The same four widgets are hidden in find mode and shown in replace mode; the search row,
    // case box and close stay either way.
    for (QWidget* w : {static_cast<QWidget*>(replace_), static_cast<QWidget*>(replaceLabel_),
                       static_cast<QWidget*>(replaceOne_), static_cast<QWidget*>(replaceAll_)})
        w->setVisible(replace);
    const QString selected = editor_.textCursor().selectedText();
    // selectedText marks line breaks with U+2029. A selection spanning lines is therefore not
    // copied into the one-line field, and the previous search text stays.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)) find_->setText(selected);
    // Drops the message left from an earlier search.
    status_->clear();
    show();
    raise();
    activateWindow();
    find_->setFocus();
    // Selecting the seeded text lets the user type over it at once.
    find_->selectAll();
}

bool CFindReplaceDialog::FindNext() {
    const QString text = find_->text();
    // An empty search does nothing and leaves the status label as it was.
    if (text.isEmpty()) return false;
    const QTextDocument::FindFlags flags = case_->isChecked() ? QTextDocument::FindCaseSensitively
                                                              : QTextDocument::FindFlags();
    // Searches from the editor's own cursor forward; a hit becomes the editor's selection, which
    // ReplaceOne then checks.
    const bool found = editor_.find(text, flags);
    // A hit clears any earlier "not found" message.
    status_->setText(found ? QString() : QStringLiteral("«%1» не найдено.").arg(text));
    return found;
}

bool CFindReplaceDialog::SelectionMatches() const {
    const QString selected = editor_.textCursor().selectedText();
    // Uses the same case rule as the search, so a selection FindNext just made always counts as a
    // match here.
    return !selected.isEmpty() &&
           selected.compare(find_->text(), case_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

bool CFindReplaceDialog::ReplaceOne() {
    // When the user has moved the selection to other text, nothing is replaced and the call only
    // searches on. The insert goes through a copy of the editor's cursor, which still edits the
    // shared document.
    if (SelectionMatches()) editor_.textCursor().insertText(replace_->text());
    // Returns whether a next match was found, not whether a replacement was made.
    return FindNext();
}

int CFindReplaceDialog::ReplaceAll() {
    if (find_->text().isEmpty()) return 0;
    QTextCursor start = editor_.textCursor();
    start.movePosition(QTextCursor::Start);
    // The editor's caret is left at the document start, with no selection, after the run.
    editor_.setTextCursor(start);
    int count = 0;
    QTextCursor edit = editor_.textCursor();
    edit.beginEditBlock();  // one undo step
    const QTextDocument::FindFlags flags = case_->isChecked() ? QTextDocument::FindCaseSensitively
                                                              : QTextDocument::FindFlags();
    // Searches the document directly from position 0, independent of the editor's cursor.
    QTextCursor at = editor_.document()->find(find_->text(), 0, flags);
    while (!at.isNull()) {
        at.insertText(replace_->text());
        ++count;
        // The search resumes at the end of the inserted text, so a replacement containing the
        // search text is not matched again. For example, "aaa" with "a" to "aa" gives "aaaaaa" and
        // a count of 3, not an endless loop.
        at = editor_.document()->find(find_->text(), at.position(), flags);
    }
    edit.endEditBlock();
    // The count is shown even when it is 0.
    status_->setText(QStringLiteral("Заменено: %1").arg(count));
    return count;
}

}  // namespace qv
