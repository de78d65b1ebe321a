/*
 * A dialog that collects a plug-in's script file, entry function and name; the caller reads the
 * three edits after it is accepted. Browsing for a .js file puts the path into the file edit and,
 * when CPluginList finds a function in that script, fills the function edit too. Reset, run last
 * in the constructor, sets the initial texts.
 */
#include "windows/settings/TPluginAddFrm.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/CLocalizer.h"
#include "core/CPluginList.h"

namespace qv {

namespace {
// Turns a localized text number into a QString.
QString L(int n) { return QString::fromStdString(LangText(n)); }
}  // namespace

TPluginAddFrm::TPluginAddFrm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(L(185));
    file_ = new QLineEdit(this);
    file_->setAccessibleName(QStringLiteral("Файл"));
    file_->setMinimumWidth(260);
    browse_ = new QPushButton(L(182), this);
    function_ = new QLineEdit(this);
    name_ = new QLineEdit(this);
    auto* functionLabel = new QLabel(L(187), this);
    auto* nameLabel = new QLabel(L(188), this);
    functionLabel->setBuddy(function_);
    nameLabel->setBuddy(name_);
    function_->setAccessibleName(L(187));
    name_->setAccessibleName(L(188));
    auto* ok = new QPushButton(L(167), this);
    auto* cancel = new QPushButton(L(168), this);
    // OK is the default button, so Enter accepts the dialog.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(browse_, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Открыть файл JavaScript"), QString(),
                                                          QStringLiteral("Скрипт JavaScript (*.js)"));
        // A cancelled open dialog gives an empty path, which is ignored so the file edit keeps its
        // text.
        if (!path.isEmpty()) FileChosen(path);
    });
    auto* grid = new QGridLayout;
    // The file edit spans columns 0–1 with browse in column 2; the function and name edits span
    // columns 1–2 beside their labels.
    grid->addWidget(file_, 0, 0, 1, 2);
    grid->addWidget(browse_, 0, 2);
    grid->addWidget(functionLabel, 1, 0);
    grid->addWidget(function_, 1, 1, 1, 2);
    grid->addWidget(nameLabel, 2, 0);
    grid->addWidget(name_, 2, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    Reset();
}

void TPluginAddFrm::Reset() {
    file_->setText(L(186));
    function_->setText(QStringLiteral("SomeFunc()"));
    name_->setText(QStringLiteral("PluginName"));
}

void TPluginAddFrm::FileChosen(const QString& path) {
    file_->setText(path);
    const std::string function = CPluginList::FunctionOfScript(path.toStdString());
    // When the script yields no function, the function edit keeps what it held, e.g. "SomeFunc()"
    // from Reset.
    if (!function.empty()) function_->setText(QString::fromStdString(function));
}

}  // namespace qv
