/*
 * A band, hidden at first, that is shown over a browser page after the page's process ended. Show
 * fills the detail line from the termination status and exit code and makes the band visible. The
 * reload button forwards its click as reloadRequested, and Text returns the heading and detail
 * together.
 */
#include "browser/CCrashNotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEnginePage>

namespace qv {

CCrashNotice::CCrashNotice(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("CrashNotice"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // A band over the page, as tall as its text; the page's place keeps the rest.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    setBackgroundRole(QPalette::ToolTipBase);
    heading_ = new QLabel(QString::fromUtf8(kHeading), this);
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    heading_->setForegroundRole(QPalette::ToolTipText);
    detail_ = new QLabel(this);
    detail_->setWordWrap(true);
    detail_->setForegroundRole(QPalette::ToolTipText);
    reload_ = new QPushButton(QStringLiteral("Обновить страницу"), this);
    reload_->setObjectName(QStringLiteral("CrashReload"));
    // The click is relayed as the notice's own signal, leaving the reload itself to whoever
    // listens.
    connect(reload_, &QPushButton::clicked, this, &CCrashNotice::reloadRequested);
    auto* texts = new QVBoxLayout;
    texts->addWidget(heading_);
    texts->addWidget(detail_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(texts, 1);
    layout->addWidget(reload_, 0, Qt::AlignVCenter);
    setAccessibleName(QString::fromUtf8(kHeading));
    // The band stays hidden until Show, so a page that has not crashed shows no band.
    hide();
}

// status is a QWebEnginePage termination status passed as an int. Any value other than the three
// named ones gets the generic text, still with the exit code.
QString CCrashNotice::Reason(int status, int exitCode) {
    switch (status) {
    case QWebEnginePage::AbnormalTerminationStatus:
        return QStringLiteral("процесс страницы завершился с ошибкой (код %1)").arg(exitCode);
    case QWebEnginePage::CrashedTerminationStatus:
        return QStringLiteral("процесс страницы упал (код %1)").arg(exitCode);
    case QWebEnginePage::KilledTerminationStatus:
        return QStringLiteral("процесс страницы был остановлен системой (код %1)").arg(exitCode);
    default:
        return QStringLiteral("процесс страницы завершился (код %1)").arg(exitCode);
    }
}

// reloading chooses between saying the page is already loading again and asking the user to press
// the reload button.
void CCrashNotice::Show(int status, int exitCode, bool reloading) {
    detail_->setText(Reason(status, exitCode) + QStringLiteral(". ") +
                     (reloading ? QStringLiteral("Страница загружается заново.")
                                : QStringLiteral("Нажмите «Обновить страницу», чтобы загрузить её заново.")));
    show();
}

QString CCrashNotice::Text() const { return heading_->text() + QLatin1Char('\n') + detail_->text(); }

}  // namespace qv
