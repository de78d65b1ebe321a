/*
 * A dialog showing the program's icon, name, version, a short description and, when a host is
 * given, a link to its home page.
 */
#include "windows/game/TAboutBox.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

TAboutBox::TAboutBox(const QString& homeHost, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(QStringLiteral("О программе"));
    auto* layout = new QVBoxLayout(this);
    auto* head = new QHBoxLayout();
    auto* icon = new QLabel(this);
    // The theme's "quovant" icon at 48 by 48 pixels, falling back to the window icon when the
    // theme has none.
    icon->setPixmap(QIcon::fromTheme(QStringLiteral("quovant"), windowIcon()).pixmap(48, 48));
    head->addWidget(icon, 0, Qt::AlignTop);
    QString text = QStringLiteral("<h2>Quovant III</h2><p>Версия %1</p>"
                                  "<p>Клиент для браузерной игры: вкладки, чат, списки персонажей,<br>"
                                  "анализ поединков и небольшие игровые инструменты.</p>")
                       .arg(QStringLiteral(QV_VERSION_TEXT));
    // The host is HTML-escaped before it goes into both the link target and its text.
    if (!homeHost.isEmpty())
        text += QStringLiteral("<p>Домашняя страница: <a href=\"http://%1/\">%1</a></p>").arg(homeHost.toHtmlEscaped());
    auto* label = new QLabel(text, this);
    // A click on the link opens it in the desktop's browser instead of inside the label.
    label->setOpenExternalLinks(true);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    head->addWidget(label, 1);
    layout->addLayout(head);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Закрыть"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

}  // namespace qv
