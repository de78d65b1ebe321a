#pragma once
// "Загрузка новой версии ...": shown when the version check names a newer version. Downloads
// the new program with its signature (CUpdateDownload); only a file whose signature verifies
// under the update key is saved into updates/ and started, and then the program ends. Every
// other outcome is shown and starts nothing. The download shows its progress and can be
// stopped with "Отмена".

#include <QDialog>

#include <chrono>
#include <functional>
#include <memory>

#include "core/MainThreadPoster.h"
#include "transfers/CUpdateInstaller.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace qv {

class CUpdateDownload;
class TMyRegistry;

class TNewVersionForm : public QDialog {
    Q_OBJECT
public:
    // starter: how the saved program is started (the system's by default); quit: how the
    // program ends after the start (the application's quit by default).
    TNewVersionForm(TMyRegistry& settings, MainThreadPoster& poster, QWidget* parent = nullptr,
                    CUpdateInstaller::Starter starter = {}, std::function<void()> quit = {});
    ~TNewVersionForm() override;

    // The version text shown and the address of the new program (empty: the client site's
    // "/data/zerizavidu.exe").
    void SetVersion(const QString& version, const QString& url = {});
    QString Url() const;

    QLabel* VersionLabel() const { return version_; }
    QLabel* ProgressLabel() const { return progressText_; }
    QProgressBar* Progress() const { return progress_; }
    QPushButton* DownloadButton() const { return download_; }
    QPushButton* CancelButton() const { return cancel_; }
    bool Downloading() const;

    // The result of the last download (Stopped before any).
    UpdateResult Result() const { return result_; }

signals:
    void finished(qv::UpdateResult result);

public slots:
    void StartDownload();
    // Esc and "Отмена": stop the download under way (the window hides when it has stopped),
    // else close.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Cancel();
    void Progressed(uint64_t received, uint64_t total);
    void Done(UpdateResult result);

    TMyRegistry& settings_;
    MainThreadPoster& poster_;
    CUpdateInstaller::Starter starter_;
    std::function<void()> quit_;
    std::unique_ptr<CUpdateInstaller> installer_;
    std::unique_ptr<CUpdateDownload> download_job_;
    std::chrono::steady_clock::time_point started_;
    QString url_;
    UpdateResult result_ = UpdateResult::Stopped;
    QLabel* version_ = nullptr;
    QLabel* progressText_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* download_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace qv
