/*
 * Dialog showing a BlackList CNickListBox with one close button. Between showings the list lives
 * in the users document. showEvent clears the box's model and loads it fresh, and hideEvent writes
 * it back, so changes made elsewhere while hidden are picked up.
 */
#include "windows/characters/TListForm.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/CLocalizer.h"
#include "core/TQV.h"
#include "model/CNickStore.h"
#include "windows/characters/CNickListBox.h"

namespace qv {

namespace {
QString L(int n) { return QString::fromStdString(LangText(n)); }
}  // namespace

TListForm::TListForm(TQV& data, QWidget* parent) : QDialog(parent), data_(data) {
    setWindowTitle(L(522));
    resize(330, 300);
    box_ = new CNickListBox(CNickList::Kind::BlackList, L(523), L(140));
    auto* buttons = new QDialogButtonBox;
    // The only button has the accept role. Turning autoDefault off keeps Enter in the edit from
    // closing the dialog.
    buttons->addButton(L(139), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    for (QAbstractButton* b : buttons->buttons())
        if (auto* p = qobject_cast<QPushButton*>(b)) p->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box_, 1);
    layout->addWidget(buttons);
}

void TListForm::showEvent(QShowEvent* event) {
    // Clearing first keeps the load from adding to the previous showing's contents.
    box_->Nicks().Clear();
    CNickStore(data_.usersDocument).Load(box_->Nicks());
    box_->Refill();
    QDialog::showEvent(event);
}

void TListForm::hideEvent(QHideEvent* event) {
    CNickStore(data_.usersDocument).Save(box_->Nicks());
    QDialog::hideEvent(event);
}

}  // namespace qv
