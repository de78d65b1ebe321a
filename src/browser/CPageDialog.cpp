/*
 * Builds and runs a modal alert, confirm or prompt box over the caller's top-level window. Ask
 * lays out the plain-text label, a line edit for Prompt only, and the buttons, blocks in exec,
 * then reads the edit while the stack-held dialog still exists.
 */
#include "browser/CPageDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace qv {

QString CPageDialog::Title(Kind kind) {
    switch (kind) {
    case Kind::Alert: return QStringLiteral("Сообщение страницы");
    case Kind::Confirm: return QStringLiteral("Подтверждение");
    case Kind::Prompt: return QStringLiteral("Вопрос страницы");
    }
    return {};
}

bool CPageDialog::Ask(QWidget* parent, Kind kind, const QString& text, const QString& defaultValue, QString* answer) {
    QDialog dialog(parent ? parent->window() : nullptr);
    dialog.setObjectName(QStringLiteral("CPageDialog"));
    dialog.setWindowTitle(Title(kind));
    auto* layout = new QVBoxLayout(&dialog);
    // The page's text as text: a page cannot put markup or links into the client's dialog.
    auto* label = new QLabel(text, &dialog);
    label->setObjectName(QStringLiteral("text"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setMinimumWidth(320);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    QLineEdit* edit = nullptr;
    if (kind == Kind::Prompt) {
        edit = new QLineEdit(defaultValue, &dialog);
        edit->setObjectName(QStringLiteral("answer"));
        edit->setAccessibleName(text);
        layout->addWidget(edit);
        label->setBuddy(edit);
    }
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    // Alert gets only the accept button, yet Escape or the window's close button still rejects it,
    // so Ask can return false for an Alert too.
    if (kind != Kind::Alert) buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // The default text starts selected so typing replaces it; without an edit, Enter accepts
    // through the focused button.
    if (edit) {
        edit->selectAll();
        edit->setFocus();
    } else {
        ok->setFocus();
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Copied even after a cancel, so callers must check the returned flag.
    if (answer && edit) *answer = edit->text();
    return accepted;
}

}  // namespace qv
