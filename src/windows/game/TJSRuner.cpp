/*
 * A dialog with a fixed-width editor, where the caller puts the script with SetScript and reads it
 * back with Script after exec.
 */
#include "windows/game/TJSRuner.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

TJSRuner::TJSRuner(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TJSRuner"));
    setWindowTitle(QStringLiteral("Run JavaScript code !!!"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Скрипт выполняется в странице активной вкладки:"), this);
    layout->addWidget(label);
    editor_ = new QPlainTextEdit(this);
    editor_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editor_->setAccessibleName(QStringLiteral("Скрипт"));
    label->setBuddy(editor_);
    layout->addWidget(editor_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Выполнить"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Opens at 560 by 380 pixels.
    resize(560, 380);
}

// Replaces the whole text, so the editor shows exactly the script passed in.
void TJSRuner::SetScript(const QString& script) { editor_->setPlainText(script); }
QString TJSRuner::Script() const { return editor_->toPlainText(); }

}  // namespace qv
