/*
 * Builds the name-and-password dialog: three labelled line edits in a grid beside an icon, with OK
 * and Cancel below. Every text change in any field re-evaluates whether OK may be pressed, and
 * Name and Password read the fields' current text.
 */
#include "windows/settings/TuPasswC.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "core/CLocalizer.h"
#include "core/CResource.h"

namespace qv {

namespace {
// Turns LangText's std::string into a QString, decoding it as UTF-8.
QString L(int n) { return QString::fromStdString(LangText(n)); }
}  // namespace

TuPasswC::TuPasswC(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setWindowTitle(L(169));
    auto* icon = new QLabel(this);
    icon->setFixedSize(32, 32);
    // When the resource has no path for the bitmap, or the file does not load, the label is left
    // without a pixmap.
    if (auto path = Resources().BitmapPath(102)) icon->setPixmap(QPixmap(QString::fromStdString(*path)));
    // In either of those cases the style's standard question icon is used instead, so the icon
    // slot is never blank.
    if (icon->pixmap().isNull()) icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    name_ = new QLineEdit(this);
    password_ = new QLineEdit(this);
    repeat_ = new QLineEdit(this);
    // Only the two password fields are masked; the name stays readable.
    password_->setEchoMode(QLineEdit::Password);
    repeat_->setEchoMode(QLineEdit::Password);
    const QString labels[] = {L(20), L(21), L(170)};
    QLineEdit* edits[] = {name_, password_, repeat_};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(labels[i], this);
        label->setBuddy(edits[i]);
        edits[i]->setAccessibleName(labels[i]);
        edits[i]->setMinimumWidth(191);
        grid->addWidget(label, i, 0);
        grid->addWidget(edits[i], i, 1);
        // Any keystroke in any of the three fields reruns UpdateOk, so OK follows the text live.
        connect(edits[i], &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    }
    ok_ = new QPushButton(L(167), this);
    cancel_ = new QPushButton(L(168), this);
    // Enter triggers Cancel rather than OK. OK is not auto-default, so focusing it does not make
    // it the Enter target.
    cancel_->setDefault(true);
    ok_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(grid, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // Clear ends in UpdateOk, so OK starts disabled because the name is empty.
    Clear();
}

void TuPasswC::Clear() {
    name_->clear();
    password_->clear();
    repeat_->clear();
    UpdateOk();
}

// For example, name "a" with "x" and "x" enables OK; name "a" with "x" and "y", or an empty name,
// disables it.
void TuPasswC::UpdateOk() { ok_->setEnabled(!name_->text().isEmpty() && password_->text() == repeat_->text()); }

QString TuPasswC::Name() const { return name_->text(); }
QString TuPasswC::Password() const { return password_->text(); }

}  // namespace qv
