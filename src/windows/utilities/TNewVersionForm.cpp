/*
 * Drives the update download dialog. SetVersion fills the label and address; StartDownload creates
 * a CUpdateInstaller and a CUpdateDownload that report progress and completion through callbacks,
 * and Done decides what follows. Started quits the application through quit_, Stopped hides the
 * progress and the window, and any other result is shown in the window and in an error box.
 * Cancel, reject and closing all stop a running download; reject does only that while a download
 * runs.
 */
#include "windows/utilities/TNewVersionForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Deployment.h"
#include "core/MessageBoxes.h"
#include "core/TMyRegistry.h"
#include "transfers/CDownloadProgress.h"
#include "transfers/CUpdateDownload.h"

namespace qv {

TNewVersionForm::TNewVersionForm(TMyRegistry& settings, MainThreadPoster& poster, QWidget* parent,
                                 CUpdateInstaller::Starter starter, std::function<void()> quit)
    : QDialog(parent), settings_(settings), poster_(poster), starter_(std::move(starter)), quit_(std::move(quit)) {
    // Without an injected quit function, the application's own quit is used.
    if (!quit_) quit_ = [] { QCoreApplication::quit(); };
    setWindowTitle(QStringLiteral("Загрузка новой версии ..."));

    auto* available = new QLabel(QStringLiteral("Доступна новая версия: "), this);
    version_ = new QLabel(this);
    QFont bold = version_->font();
    bold.setBold(true);
    version_->setFont(bold);
    version_->setAccessibleName(QStringLiteral("Новая версия"));
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setAccessibleName(QStringLiteral("Скачано"));
    progressText_ = new QLabel(QStringLiteral("Скачано"), this);
    progressText_->setWordWrap(true);
    download_ = new QPushButton(QStringLiteral("Скачать и установить"), this);
    cancel_ = new QPushButton(QStringLiteral("Отмена"), this);
    download_->setDefault(true);
    connect(download_, &QPushButton::clicked, this, &TNewVersionForm::StartDownload);
    connect(cancel_, &QPushButton::clicked, this, &TNewVersionForm::Cancel);

    auto* top = new QHBoxLayout;
    top->addWidget(available);
    top->addWidget(version_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(download_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(progress_);
    layout->addWidget(progressText_);
    layout->addLayout(buttons);
    // The window grows with the progress lines and an error text and shrinks back.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    progressText_->setMinimumWidth(320);
    // Progress widgets stay hidden until a download starts; with the fixed-size layout the window
    // grows when they appear.
    progress_->hide();
    progressText_->hide();
}

TNewVersionForm::~TNewVersionForm() = default;

void TNewVersionForm::SetVersion(const QString& version, const QString& url) {
    version_->setText(version);
    url_ = url;
}

QString TNewVersionForm::Url() const {
    if (!url_.isEmpty()) return url_;
    // With no address handed over, a fixed file on the site host is downloaded over plain HTTP.
    return QStringLiteral("http://") + QString::fromStdString(Hosts().siteHost) + QStringLiteral("/data/zerizavidu.exe");
}

bool TNewVersionForm::Downloading() const { return download_job_ && download_job_->Running(); }

void TNewVersionForm::StartDownload() {
    // A second start while running is ignored; the button is disabled too.
    if (Downloading()) return;
    progress_->setValue(0);
    progressText_->setText(QString::fromStdString(CDownloadProgress::Text(0, 0, 0)));
    progress_->show();
    progressText_->show();
    download_->setEnabled(false);
    // Each start replaces both the installer and the job with new ones built from the current
    // settings.
    installer_ = std::make_unique<CUpdateInstaller>(settings_.programFolder, settings_.updateKey, starter_);
    download_job_ = std::make_unique<CUpdateDownload>(poster_, *installer_);
    download_job_->OnProgress = [this](uint64_t received, uint64_t total) { Progressed(received, total); };
    download_job_->OnDone = [this](UpdateResult result) { Done(result); };
    // The start time lets Progressed pass the elapsed seconds to the progress text.
    started_ = std::chrono::steady_clock::now();
    download_job_->Start(Url().toStdString());
}

void TNewVersionForm::Progressed(uint64_t received, uint64_t total) {
    // Elapsed time in seconds as a double.
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    progress_->setValue(CDownloadProgress::Percent(received, total));
    progressText_->setText(QString::fromStdString(CDownloadProgress::Text(received, total, elapsed)));
}

void TNewVersionForm::Done(UpdateResult result) {
    result_ = result;
    // The result is emitted before it is acted on, so listeners hear of it even when the
    // application quits next.
    emit finished(result);
    if (result == UpdateResult::Started) {
        // The window is left as it is; quitting follows.
        quit_();
        return;
    }
    if (result == UpdateResult::Stopped) {
        progress_->hide();
        progressText_->hide();
        download_->setEnabled(true);
        // Only hidden, not rejected, and the button is enabled again for a later try.
        hide();
        return;
    }
    // Shown in the window as well as in the error box; no second try from here.
    const std::string text = CUpdateInstaller::ResultText(result);
    // Line breaks are reduced to "\n" for the label, while the error box gets the text unchanged.
    progressText_->setText(QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // A download takes a while, and the player may have gone to another window meanwhile: the
    // desktop is asked to point at this one.
    if (!isActiveWindow()) QApplication::alert(this);
    ShowError(text);
}

void TNewVersionForm::Cancel() { reject(); }

void TNewVersionForm::reject() {
    // While downloading, Cancel or Escape only stops the job; Done then handles whatever result
    // the stopped job reports.
    if (Downloading()) download_job_->Stop();
    else QDialog::reject();
}

void TNewVersionForm::closeEvent(QCloseEvent* event) {
    // Closing stops a running job and then closes anyway.
    if (Downloading()) download_job_->Stop();
    QDialog::closeEvent(event);
}

}  // namespace qv
