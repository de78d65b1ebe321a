/*
 * Keeps a UTF-8 history list behind an editable combo box and mirrors it into the box's items.
 * Load and PutOnTop change the list, and Fill then rebuilds the items from it without losing the
 * typed text. ShowText pairs a readable form of an address with the address itself, so Address
 * hands back the original while the field is unedited; Enter emits Entered only with a non-empty
 * address.
 */
#include "mainwindow/tabs/CHistoryBox.h"

#include <QLineEdit>

#include "core/CHistoryList.h"
#include "core/CHistoryStore.h"
#include "mainwindow/tabs/CTabRules.h"

namespace qv {

CHistoryBox::CHistoryBox(const QString& accessibleName, QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // The list order is ours: the box must not add or sort entries itself.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(16);
    setAccessibleName(accessibleName);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    connect(lineEdit(), &QLineEdit::returnPressed, this, [this] {
        const QString address = Address();
        if (!address.isEmpty()) emit Entered(address);
    });
}

void CHistoryBox::Load(const CHistoryStore& store) {
    list_ = store.Load();
    // A stored list longer than CHistoryList::kMax is cut to its first kMax entries before it is
    // shown.
    if (list_.size() > CHistoryList::kMax) list_.resize(CHistoryList::kMax);
    Fill();
    setEditText(QString());
}

void CHistoryBox::Save(CHistoryStore& store) const { store.Save(list_); }

void CHistoryBox::PutOnTop(const QString& text) {
    CHistoryList::PutOnTop(list_, text.toStdString());
    Fill();
    setEditText(text);
}

QStringList CHistoryBox::Entries() const {
    QStringList out;
    for (const std::string& s : list_) out << QString::fromStdString(s);
    return out;
}

QString CHistoryBox::Address() const {
    const QString text = currentText().trimmed();
    // Unchanged, a shown address goes where it was: the readable form may not encode alike.
    return !shown_.isEmpty() && text == shown_.trimmed() ? given_ : text;
}

void CHistoryBox::ShowText(const QString& text) {
    given_ = text;
    shown_ = QString::fromStdString(CTabRules::DisplayAddress(text.toStdString()));
    setEditText(shown_);
}

void CHistoryBox::Fill() {
    // The edit text is saved first because clear() and setCurrentIndex(-1) empty an editable box's
    // field. Signals stay blocked while the items are swapped, so no index or text change is
    // reported in between.
    const QString text = currentText();
    blockSignals(true);
    clear();
    addItems(Entries());
    setCurrentIndex(-1);
    blockSignals(false);
    setEditText(text);
}

}  // namespace qv
