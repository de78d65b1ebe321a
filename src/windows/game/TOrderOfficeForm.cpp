/*
 * One form serves every order-office window: it shows the window's purpose and a fixed notice that
 * the service is not configured. Refresh sends that notice, with the window title in front, to the
 * report callback given at construction.
 */
#include "windows/game/TOrderOfficeForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Cp1251.h"

namespace qv {

namespace {
const char* const kNotConfigured =
    "Служба канцелярии ордена не настроена: адрес службы и доступ к ней в этой версии программы не заданы.";
}

TOrderOfficeForm::TOrderOfficeForm(const QString& name, const QString& title, const QString& purpose,
                                   std::function<void(const std::string&)> report, QWidget* parent)
    : QDialog(parent), report_(std::move(report)) {
    setObjectName(name);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* what = new QLabel(purpose, this);
    what->setWordWrap(true);
    layout->addWidget(what);
    status_ = new QLabel(QString::fromUtf8(kNotConfigured), this);
    status_->setWordWrap(true);
    status_->setStyleSheet(QStringLiteral("color: #8b0000;"));
    layout->addWidget(status_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
    layout->addWidget(buttons);
    // The Close button gives rejected, so closing is a reject.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setMinimumWidth(420);
}

void TOrderOfficeForm::Refresh() {
    // Sends "title: notice" converted from UTF-8 to cp1251; nothing is sent when no report
    // callback was given.
    if (report_) report_(Cp1251::FromUtf8(windowTitle().toUtf8().toStdString() + ": " + kNotConfigured));
}

}  // namespace qv
