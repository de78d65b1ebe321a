/*
 * Keeps a list widget in step with the CChatBuffer it owns. Add pushes a text into the buffer and
 * shows it at the top of the list. ChooseSelected passes the current row number to the buffer as
 * an index, so the list's rows and the buffer's own order must stay the same.
 */
#include "windows/chat/TBufFrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/CLocalizer.h"
#include "core/Cp1251.h"

namespace qv {

namespace {
QString Lang(int number) { return QString::fromStdString(LangText(number)); }
}  // namespace

TBufFrm::TBufFrm(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setWindowTitle(Lang(450));
    auto* label = new QLabel(Lang(451), this);
    list_ = new QListWidget(this);
    list_->setAccessibleName(Lang(451));
    label->setBuddy(list_);
    paste_ = new QPushButton(Lang(452), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(paste_);
    auto* column = new QVBoxLayout(this);
    column->addWidget(label);
    column->addWidget(list_, 1);
    column->addLayout(buttons);
    resize(320, 260);
    connect(paste_, &QPushButton::clicked, this, [this] { ChooseSelected(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { ChooseSelected(); });
}

void TBufFrm::Add(const std::string& text) {
    buffer_.Add(text);
    list_->insertItem(0, QString::fromStdString(Cp1251::ToUtf8(text)));
    while (list_->count() > static_cast<int>(buffer_.Texts().size())) delete list_->takeItem(list_->count() - 1);
}

void TBufFrm::ChooseSelected() {
    const int row = list_->currentRow();
    // currentRow can stay set after its item has been deselected, so both checks are needed before
    // anything is chosen.
    if (row < 0 || !list_->currentItem()->isSelected()) return;
    buffer_.Choose(static_cast<size_t>(row));
}

}  // namespace qv
