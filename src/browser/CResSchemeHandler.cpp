#include "browser/CResSchemeHandler.h"

#include <QBuffer>
#include <QFile>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>

#include "core/CResource.h"

namespace qv {

QString CResSchemeHandler::PageOf(const QUrl& url) {
    if (url.scheme().compare(QLatin1String("res"), Qt::CaseInsensitive) != 0) return {};
    if (url.host().compare(QLatin1String("zozi.dll"), Qt::CaseInsensitive) != 0) return {};
    QString path = url.path(QUrl::FullyDecoded);
    while (path.startsWith('/')) path.remove(0, 1);
    return path;
}

void CResSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    if (url.scheme() != QLatin1String("res")) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QString page = PageOf(url);
    if (page.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // CResource refuses names that could leave the folder.
    auto path = Resources().PagePath(page.toStdString());
    if (!path) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    QFile file(QString::fromStdString(*path));
    if (!file.open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* buffer = new QBuffer(job);
    buffer->setData(file.readAll());
    buffer->open(QIODevice::ReadOnly);
    QByteArray mime = QMimeDatabase().mimeTypeForFile(file.fileName(), QMimeDatabase::MatchExtension).name().toLatin1();
    if (mime.startsWith("text/html")) mime = "text/html";
    job->reply(mime, buffer);
}

}  // namespace qv
