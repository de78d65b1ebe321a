/*
 * Tool dialog around a CNickListBox of the Fighters kind, kept in the users document through
 * CNickStore. The list is read at construction, and by the registry before each opening. It is
 * written whenever the dialog finishes, in done(), and by the shutdown hook. The info action opens
 * a character page in a new tab from the edit's nick; the private action hands the chosen list
 * nick to the chat.
 */
#include "windows/characters/TFightersFrm.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/CLocalizer.h"
#include "core/Cp1251.h"
#include "core/TQV.h"
#include "model/CNickStore.h"
#include "windows/IFrame.h"
#include "windows/characters/CNickListBox.h"

namespace qv {

namespace {
// Turns a language text number into a QString through LangText.
QString L(int n) { return QString::fromStdString(LangText(n)); }
}  // namespace

TFightersFrm::TFightersFrm(TQV& data, IFrame& frame, QWidget* parent)
    : QDialog(parent), data_(data), frame_(frame) {
    setWindowTitle(L(129));
    setWindowFlag(Qt::Tool);
    resize(330, 320);
    // The box is made without a parent and reparented when the layout below takes it; Reload only
    // needs the box to exist.
    box_ = new CNickListBox(CNickList::Kind::Fighters, L(130), L(140));
    Reload();

    auto* info = new QPushButton(L(137));
    auto* priv = new QPushButton(L(138));
    auto* close = new QPushButton(L(139));
    connect(info, &QPushButton::clicked, this, &TFightersFrm::ShowInfo);
    connect(priv, &QPushButton::clicked, this, &TFightersFrm::Private);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Enter in the edit and a double-click both open the info page; a double-click first copies
    // the item's text into the edit.
    connect(box_->Edit(), &QLineEdit::returnPressed, this, &TFightersFrm::ShowInfo);
    connect(box_->List(), &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        box_->Edit()->setText(item->text());
        ShowInfo();
    });
    // Enter in the edit opens the page, not the dialog's default button.
    for (QPushButton* b : {info, priv, close}) b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(info);
    buttons->addWidget(priv);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box_, 1);
    layout->addLayout(buttons);
}

void TFightersFrm::ShowInfo() {
    // A blank or all-space nick opens nothing. The address CNickList builds is converted from
    // Windows-1251 to UTF-8 for the frame.
    const QString nick = box_->Edit()->text().trimmed();
    if (nick.isEmpty()) return;
    frame_.OpenInNewTab(QString::fromStdString(Cp1251::ToUtf8(CNickList::InfoAddress(nick.toStdString()))));
}

void TFightersFrm::Private() {
    const QList<QListWidgetItem*> selected = box_->List()->selectedItems();
    if (selected.isEmpty()) return;
    // With several selected, the last one in the list.
    QListWidgetItem* last = selected.front();
    for (QListWidgetItem* item : selected)
        if (box_->List()->row(item) > box_->List()->row(last)) last = item;
    // The nick is converted from UTF-8 to Windows-1251 for the chat.
    frame_.AddToPrivate(Cp1251::FromUtf8(CNickList::PrivateNick(last->text().toStdString())));
}

void TFightersFrm::Reload() {
    CNickStore(data_.usersDocument).Load(box_->Nicks());
    box_->Refill();
}

void TFightersFrm::done(int result) {
    // Saving before QDialog::done covers OK, Escape and the close box alike.
    Save();
    QDialog::done(result);
}

void TFightersFrm::Save() { CNickStore(data_.usersDocument).Save(box_->Nicks()); }

}  // namespace qv
