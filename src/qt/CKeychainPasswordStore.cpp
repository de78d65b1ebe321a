/*
 * Puts QtKeychain's asynchronous jobs behind a blocking password-store interface. RunJob waits in
 * a local event loop until the job finishes or the timeout fires, and ResultOf turns the outcome
 * into a store result. Available probes the store once and caches the answer in available_. Read,
 * Write and Remove check it first and reset it to 0 whenever a call comes back Unavailable. From
 * then on, every call returns Unavailable at once instead of waiting again.
 */
#include "qt/CKeychainPasswordStore.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

namespace qv {

namespace {

// finished stays false when the timeout ended the wait; text is filled only by read jobs.
struct Outcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::NoError;
    QString text;
};

// Runs a job (which deletes itself when done) and waits for it at most timeoutMs.
std::shared_ptr<Outcome> RunJob(QKeychain::Job* job, int timeoutMs) {
    auto outcome = std::make_shared<Outcome>();
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [outcome, &loop](QKeychain::Job* done) {
        outcome->finished = true;
        outcome->error = done->error();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done)) outcome->text = read->textData();
        loop.quit();
    });
    // The timer has the loop as its context, so it is dropped together with the loop.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->start();
    // A job that finishes within start() has already set finished. Entering the loop then would
    // only wait out the timeout. While the loop runs, user input is held back, but other events
    // such as D-Bus replies are still handled.
    if (!outcome->finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return outcome;
}

IPasswordStore::Result ResultOf(const Outcome& o) {
    // A timeout counts as no store at all, so callers mark the store gone.
    if (!o.finished) return IPasswordStore::Result::Unavailable;
    switch (o.error) {
    case QKeychain::NoError:
        return IPasswordStore::Result::Ok;
    case QKeychain::EntryNotFound:
        return IPasswordStore::Result::NotFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return IPasswordStore::Result::Unavailable;
    // Any other error means the store answered but did not succeed, and it leaves the cached
    // availability alone.
    default:
        return IPasswordStore::Result::Failed;
    }
}

}  // namespace

// For a data folder "/home/a/.quovant" the service name is "Quovant (/home/a/.quovant)", so
// entries of different folders never meet.
CKeychainPasswordStore::CKeychainPasswordStore(const std::string& dataFolder, int timeoutMs)
    : service_(QStringLiteral("Quovant (%1)").arg(QString::fromStdString(dataFolder))), timeoutMs_(timeoutMs) {}

bool CKeychainPasswordStore::Available() {
    // -1 means not probed yet; after the probe it holds 1 or 0 for the rest of the run unless a
    // later call resets it to 0.
    if (available_ < 0) {
        // A read of an entry that need not exist: any answer but "no store" means one answers.
        auto* job = new QKeychain::ReadPasswordJob(service_);
        job->setKey(QStringLiteral("availability-probe"));
        // Without the insecure fallback, only the real secret store can answer.
        job->setInsecureFallback(false);
        const Result r = ResultOf(*RunJob(job, timeoutMs_));
        available_ = (r == Result::Ok || r == Result::NotFound) ? 1 : 0;
    }
    return available_ == 1;
}

IPasswordStore::Result CKeychainPasswordStore::Read(const std::string& key, std::string& secret) {
    if (!Available()) return Result::Unavailable;
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(QString::fromStdString(key));
    job->setInsecureFallback(false);
    const auto outcome = RunJob(job, timeoutMs_);
    const Result r = ResultOf(*outcome);
    // A timeout or lost backend during a call marks the store gone for the rest of the run.
    if (r == Result::Unavailable) available_ = 0;
    if (r == Result::Ok) secret = outcome->text.toStdString();
    return r;
}

IPasswordStore::Result CKeychainPasswordStore::Write(const std::string& key, const std::string& secret) {
    if (!Available()) return Result::Unavailable;
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(QString::fromStdString(key));
    job->setInsecureFallback(false);
    job->setTextData(QString::fromStdString(secret));
    const Result r = ResultOf(*RunJob(job, timeoutMs_));
    if (r == Result::Unavailable) available_ = 0;
    return r;
}

IPasswordStore::Result CKeychainPasswordStore::Remove(const std::string& key) {
    if (!Available()) return Result::Unavailable;
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(QString::fromStdString(key));
    job->setInsecureFallback(false);
    const Result r = ResultOf(*RunJob(job, timeoutMs_));
    if (r == Result::Unavailable) available_ = 0;
    // Removing an entry that does not exist counts as success.
    return r == Result::NotFound ? Result::Ok : r;
}

}  // namespace qv
