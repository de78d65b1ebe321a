#include "browser/CResSchemeHandler.h"

#include <QBuffer>
#include <QFile>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <optional>

#include "browser/COriginRules.h"
#include "browser/TWBrowser.h"
#include "core/CResource.h"

namespace qv {

namespace {

// Files the library takes from other packages (the chat viewer's sanitizer), read where that
// package put them, so its security updates reach the client.
std::optional<QString> VendorFile(const QString& page) {
    if (!page.startsWith(QLatin1String("vendor/")) || page.contains(QLatin1String(".."))) return std::nullopt;
    const QString path = QStringLiteral(QV_SYSTEM_VENDOR_DIR) + QLatin1Char('/') + page.mid(7);
    if (QFile::exists(path)) return path;
    return std::nullopt;
}

}  // namespace

QString CResSchemeHandler::PageOf(const QUrl& url) {
    if (url.scheme().compare(QLatin1String("res"), Qt::CaseInsensitive) != 0) return {};
    if (url.host().compare(QLatin1String("zozi.dll"), Qt::CaseInsensitive) != 0) return {};
    QString path = url.path(QUrl::FullyDecoded);
    while (path.startsWith('/')) path.remove(0, 1);
    return path;
}

QByteArray CResSchemeHandler::WithPolicy(const QByteArray& html, const QString& page) {
    const std::string policy = COriginRules::ClientPagePolicy(page.toStdString(), COriginRules::DeploymentDomains());
    // A policy in the page cannot name its framers, so the page leaves itself blank when any
    // frame above it is not the library (the engine's list of ancestors, not the page's word).
    const QByteArray head =
        "<meta http-equiv=\"Content-Security-Policy\" content=\"" + QByteArray::fromStdString(policy) +
        "\"><script>(function(){var a=location.ancestorOrigins;for(var i=0;a&&i<a.length;i++)"
        "if(a[i]!=='res://zozi.dll'){window.stop();var d=document.documentElement;if(d)d.remove();return;}})();</script>";
    QByteArray out = html;
    int at = out.indexOf("<head");
    if (at >= 0) at = out.indexOf('>', at);
    if (at >= 0)
        out.insert(at + 1, head);
    else
        out.prepend(head);
    return out;
}

void CResSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mag") || scheme == QLatin1String("frf") || scheme == QLatin1String("save")) {
        TWBrowser::PseudoAddressRequested(url, job->initiator());
        job->fail(QWebEngineUrlRequestJob::RequestAborted);
        return;
    }
    if (scheme != QLatin1String("res")) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // Web pages never get the library's pages, framed or fetched.
    if (!COriginRules::MayLoadClientPage(job->initiator().toString().toStdString())) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QString page = PageOf(url);
    if (page.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // CResource refuses names that could leave the folder.
    QString path;
    if (auto found = Resources().PagePath(page.toStdString()))
        path = QString::fromStdString(*found);
    else if (auto vendor = VendorFile(page))
        path = *vendor;
    if (path.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    QByteArray mime = QMimeDatabase().mimeTypeForFile(file.fileName(), QMimeDatabase::MatchExtension).name().toLatin1();
    QByteArray body = file.readAll();
    if (mime.startsWith("text/html")) {
        mime = "text/html";
        body = WithPolicy(body, page);
    }
    auto* buffer = new QBuffer(job);
    buffer->setData(body);
    buffer->open(QIODevice::ReadOnly);
    job->reply(mime, buffer);
}

}  // namespace qv
