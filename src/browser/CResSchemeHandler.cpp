#include "browser/CResSchemeHandler.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <deque>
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

// Kept out of every page's reach: the guard that blanks a library page framed by a web page.
const QByteArray& FrameGuard() {
    static const QByteArray guard =
        "(function(){var a=location.ancestorOrigins;for(var i=0;a&&i<a.length;i++)"
        "if(a[i]!=='res://zozi.dll'){window.stop();var d=document.documentElement;if(d)d.remove();return;}})();";
    return guard;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

QString HashSource(QByteArray script) {
    // The engine hashes the text as parsed: line ends are LF.
    script.replace("\r\n", "\n");
    script.replace('\r', '\n');
    return QStringLiteral("'sha256-%1'")
        .arg(QString::fromLatin1(QCryptographicHash::hash(script, QCryptographicHash::Sha256).toBase64()));
}

// The program's marks of its own navigations: page, until when it is good.
struct ClientMark {
    QString page;
    QDeadlineTimer until;
};
std::deque<ClientMark>& Marks() {
    static std::deque<ClientMark> marks;
    return marks;
}
// A first page may wait for the engine's renderer to start.
constexpr int kMarkLifeMs = 60000;
constexpr size_t kMaxMarks = 64;

}  // namespace

void CResSchemeHandler::MarkClientNavigation(const QUrl& url) {
    const QString page = PageOf(url);
    if (page.isEmpty()) return;
    auto& marks = Marks();
    while (marks.size() >= kMaxMarks) marks.pop_front();
    marks.push_back({page, QDeadlineTimer(kMarkLifeMs)});
}

bool CResSchemeHandler::TakeClientNavigation(const QUrl& url) {
    const QString page = PageOf(url);
    auto& marks = Marks();
    while (!marks.empty() && marks.front().until.hasExpired()) marks.pop_front();
    if (page.isEmpty()) return false;
    for (auto it = marks.begin(); it != marks.end(); ++it)
        if (it->page == page && !it->until.hasExpired()) {
            marks.erase(it);
            return true;
        }
    return false;
}

QStringList CResSchemeHandler::InlineScriptHashes(const QByteArray& html) {
    QStringList hashes;
    const QByteArray lower = html.toLower();
    for (qsizetype at = lower.indexOf("<script"); at >= 0; at = lower.indexOf("<script", at)) {
        const qsizetype nameEnd = at + 7;
        if (nameEnd >= lower.size()) break;
        const char next = lower.at(nameEnd);
        if (next != '>' && next != '/' && !IsSpace(next)) {
            at = nameEnd;
            continue;
        }
        const qsizetype tagEnd = lower.indexOf('>', nameEnd);
        if (tagEnd < 0) break;
        const qsizetype close = lower.indexOf("</script", tagEnd + 1);
        if (close < 0) break;
        const QByteArray attributes = lower.mid(nameEnd, tagEnd - nameEnd);
        bool external = false;
        for (qsizetype a = attributes.indexOf("src"); a >= 0 && !external; a = attributes.indexOf("src", a + 3)) {
            const bool start = a == 0 || IsSpace(attributes.at(a - 1));
            qsizetype e = a + 3;
            while (e < attributes.size() && IsSpace(attributes.at(e))) ++e;
            external = start && e < attributes.size() && attributes.at(e) == '=';
        }
        if (!external) hashes << HashSource(html.mid(tagEnd + 1, close - tagEnd - 1));
        at = close + 8;
    }
    return hashes;
}

QString CResSchemeHandler::PageOf(const QUrl& url) {
    if (url.scheme().compare(QLatin1String("res"), Qt::CaseInsensitive) != 0) return {};
    if (url.host().compare(QLatin1String("zozi.dll"), Qt::CaseInsensitive) != 0) return {};
    QString path = url.path(QUrl::FullyDecoded);
    while (path.startsWith('/')) path.remove(0, 1);
    return path;
}

QByteArray CResSchemeHandler::WithPolicy(const QByteArray& html, const QString& page) {
    std::vector<std::string> scripts = {HashSource(FrameGuard()).toStdString()};
    for (const QString& h : InlineScriptHashes(html)) scripts.push_back(h.toStdString());
    const std::string policy =
        COriginRules::ClientPagePolicy(page.toStdString(), COriginRules::DeploymentDomains(), scripts);
    // A policy in the page cannot name its framers, so the page leaves itself blank when any
    // frame above it is not the library (the engine's list of ancestors, not the page's word).
    const QByteArray head = "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
                            QByteArray::fromStdString(policy) + "\"><script>" + FrameGuard() + "</script>";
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
    // Web pages never get the library's pages, framed or fetched; a request without an
    // initiator is served only when the program marked it as its own.
    const QUrl initiator = job->initiator();
    if (!COriginRules::MayLoadClientPage(initiator.toString().toStdString(),
                                         initiator.isEmpty() && TakeClientNavigation(url))) {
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
