/*
 * A modal password dialog driven by Ask, which loops exec until CProgramPassword accepts the typed
 * name and password or the user cancels. OK copies both texts into name_ and password_ before
 * accepting, so Name and Password hold the last submitted answer. showEvent sizes the dialog, then
 * places it at the work area's bottom-right corner in tray mode, or over the parent's centre
 * otherwise. The banner and icon pictures come from the resource folder and may be missing.
 */
#include "windows/settings/TuPass.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "core/CLocalizer.h"
#include "core/CProgramPassword.h"
#include "core/CResource.h"
#include "qt/CMessageBoxes.h"

namespace qv {

namespace {
QString L(int n) { return QString::fromStdString(LangText(n)); }
// Gives a null pixmap when the resource has no file for n, which callers test with isNull.
QPixmap Bitmap(int n) {
    auto path = Resources().BitmapPath(n);
    return path ? QPixmap(QString::fromStdString(*path)) : QPixmap();
}
}  // namespace

QString TuPass::WrongAnswerText() { return QStringLiteral("Неверное имя или пароль.\r\nУкажите правильные данные."); }

TuPass::TuPass(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setWindowTitle(L(166));
    banner_ = new QLabel(this);
    banner_->setFixedHeight(64);
    banner_->setPixmap(Bitmap(101));
    banner_->setScaledContents(true);
    // A missing banner picture hides the banner instead of leaving an empty 64-pixel strip.
    banner_->setVisible(!banner_->pixmap().isNull());
    auto* icon = new QLabel(this);
    icon->setFixedSize(32, 32);
    icon->setPixmap(Bitmap(102));
    // Without the picture in the resource folder the style's own key-like icon stands in.
    if (icon->pixmap().isNull()) icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    nameEdit_ = new QLineEdit(this);
    passwordEdit_ = new QLineEdit(this);
    passwordEdit_->setEchoMode(QLineEdit::Password);
    auto* grid = new QGridLayout;
    const QString labels[] = {L(20), L(21)};
    QLineEdit* edits[] = {nameEdit_, passwordEdit_};
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(labels[i], this);
        label->setBuddy(edits[i]);
        edits[i]->setAccessibleName(labels[i]);
        edits[i]->setMinimumWidth(191);
        grid->addWidget(label, i, 0);
        grid->addWidget(edits[i], i, 1);
    }
    ok_ = new QPushButton(L(167), this);
    cancel_ = new QPushButton(L(168), this);
    ok_->setAutoDefault(false);
    cancel_->setDefault(true);  // the Enter key cancels
    connect(ok_, &QPushButton::clicked, this, [this] {
        name_ = nameEdit_->text();
        password_ = passwordEdit_->text();
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* body = new QHBoxLayout;
    body->addWidget(icon, 0, Qt::AlignTop);
    body->addLayout(grid, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(banner_);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(6, 6, 6, 0);
    inner->addLayout(body);
    inner->addLayout(buttons);
    layout->addLayout(inner);
    showError = [](QWidget* parent, const QString& text) {
        CMessageBoxes::Ask(parent, NoticeBoxText("Quovant", text.toStdString(), MessageBoxText::Icon::Error));
    };
}

void TuPass::SetFromTray(bool fromTray) {
    fromTray_ = fromTray;
    // The banner shows only outside tray mode and only when its picture loaded.
    banner_->setVisible(!fromTray && !banner_->pixmap().isNull());
}

void TuPass::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // adjustSize runs first so frameGeometry below has the final size.
    adjustSize();
    if (fromTray_) {
        if (QScreen* screen = this->screen()) {
            const QRect area = screen->availableGeometry();
            const QRect frame = frameGeometry();
            // The frame's right and bottom edges land on the area's: with area.right() = 1919 and
            // a frame width of 400, x is 1520 and the frame spans 1520..1919.
            move(area.right() - frame.width() + 1, area.bottom() - frame.height() + 1);
        }
    } else if (QWidget* p = parentWidget()) {
        // Puts the dialog's centre on the parent frame's centre.
        move(p->frameGeometry().center() - rect().center());
    }
}

int TuPass::Ask(const CProgramPassword& store) {
    for (;;) {
        // Only the password is cleared for each try; the name stays as typed.
        passwordEdit_->clear();
        if (exec() != QDialog::Accepted) return -1;
        if (store.Check(name_.toStdString(), password_.toStdString())) return 1;
        showError(this, WrongAnswerText());
    }
}

}  // namespace qv
