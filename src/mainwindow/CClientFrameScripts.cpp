/*
 * Registers two frame-script callbacks with CFrameScripts when constructed and removes them in the
 * destructor. One returns the help page's fill script, but only for res-scheme frames whose href
 * names the help page. The other returns the plug-in script for game origins, and it rebuilds the
 * plug-in list from the program folder and the users document on each call.
 */
#include "mainwindow/CClientFrameScripts.h"

#include "browser/CFrameScripts.h"
#include "core/CPluginList.h"
#include "core/CPluginScripts.h"
#include "core/CPluginStore.h"
#include "core/TQV.h"
#include "mainwindow/actions/CHelpPage.h"

namespace qv {

namespace {
// The explicit length converts every byte of s, including any past a NUL.
QString U(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

bool IsHelpPage(const QUrl& origin, const QString& href) {
    // The origin must use the res scheme and the href must point at zozi.dll's help page; the host
    // comparison ignores case, the path comparison does not.
    if (origin.scheme() != QLatin1String("res")) return false;
    const QUrl page(href);
    return page.host().compare(QLatin1String("zozi.dll"), Qt::CaseInsensitive) == 0 &&
           page.path() == QLatin1Char('/') + QLatin1String(CHelpPage::PageName());
}
}  // namespace

CClientFrameScripts::CClientFrameScripts(TQV& data, std::string programFolder)
    : data_(data), folder_(std::move(programFolder)) {
    helpHandle_ = CFrameScripts::Add([this](const QUrl& origin, const QString& href) {
        if (!IsHelpPage(origin, href)) return QStringList();
        return QStringList{U(CHelpPage::FillScript(folder_))};
    });
    pluginHandle_ = CFrameScripts::Add([this](const QUrl& origin, const QString&) {
        const std::string script = PluginScriptFor(origin.toString().toStdString());
        return script.empty() ? QStringList() : QStringList{U(script)};
    });
}

// Both lambdas capture this, so removing their handles keeps CFrameScripts from calling them after
// this object is gone.
CClientFrameScripts::~CClientFrameScripts() {
    CFrameScripts::Remove(helpHandle_);
    CFrameScripts::Remove(pluginHandle_);
}

std::string CClientFrameScripts::PluginScriptFor(const std::string& origin) const {
    if (!CPluginScripts::IsGameOrigin(origin)) return {};
    // A fresh list on every call, filled from the stored plug-in settings, so nothing is cached
    // between frames.
    CPluginList list(folder_);
    CPluginStore(data_.usersDocument).Load(list);
    return CPluginScripts::FrameScript(list.Entries(), list.Folder());
}

}  // namespace qv
