/*
 * Keeps a process-wide registry of script sources under rising integer handles and gathers the
 * scripts of all of them for one frame on request.
 */
#include "browser/CFrameScripts.h"

#include <map>

namespace qv {

namespace {
std::map<int, CFrameScripts::Source>& Sources() {
    static std::map<int, CFrameScripts::Source> sources;
    return sources;
}
int g_next = 1;
}  // namespace

int CFrameScripts::Add(Source source) {
    const int handle = g_next++;
    Sources()[handle] = std::move(source);
    return handle;
}

void CFrameScripts::Remove(int handle) { Sources().erase(handle); }

QStringList CFrameScripts::For(const QUrl& origin, const QString& href) {
    QStringList scripts;
    // Map order is handle order, so registration order; an empty function is skipped.
    for (const auto& [handle, source] : Sources())
        if (source) scripts << source(origin, href);
    return scripts;
}

}  // namespace qv
