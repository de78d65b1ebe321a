/*
 * Opens the dungeon map window, or moves it, when a dungeon page finishes loading in the game
 * browser. PageComplete reads the completed frame's HTML through a script and converts it to
 * CP1251. CDungeonPlace then finds the dungeon and floor in it, and TDungeonMap is opened with
 * them and follow set to 1.
 */
#include "windows/characters/CDungeonMapFollower.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include "browser/TWBrowser.h"
#include "core/Cp1251.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "pages/CDungeonPlace.h"
#include "windows/WindowRegistry.h"

namespace qv {

namespace {

// The text of the frame named name (the top document for the top frame), read from the top
// window; "" when it cannot be reached.
QString ReadFrameScript(const QString& name, bool top) {
    // The name and the flag are passed as a JSON array, so the name enters the script as a quoted
    // literal. The script searches frames depth first from window.top, and any frame it cannot
    // read yields null or ''.
    const QString args = QString::fromUtf8(QJsonDocument(QJsonArray{name, top}).toJson(QJsonDocument::Compact));
    return QStringLiteral(
               "(function(a){function find(w){try{if(w.name===a[0])return w;}catch(e){return null;}"
               "for(var i=0;i<w.frames.length;i++){var r=find(w.frames[i]);if(r)return r;}return null;}"
               "try{var w=a[1]?window.top:find(window.top);return w?w.document.documentElement.outerHTML:'';}"
               "catch(e){return '';}})(%1)")
        .arg(args);
}

}  // namespace

bool CDungeonMapFollower::IsDungeonPage(const QString& address) {
    return address.contains(QStringLiteral("dungeon.pl"));
}

void CDungeonMapFollower::PageComplete(TWBrowser& browser, const FrameReport& frame, const TMyRegistry& settings,
                                       const TQV& data) {
    if (settings.showmap != 1 || !IsDungeonPage(frame.href)) return;
    // The script answers later. The QPointer drops the result if the browser is gone, and showmap
    // is checked again in case it was switched off in the meantime.
    QPointer<TWBrowser> alive(&browser);
    const TMyRegistry* s = &settings;
    const TQV* d = &data;
    browser.EvalScript(ReadFrameScript(frame.name, frame.isTop), [alive, s, d](const QVariant& html) {
        if (!alive || s->showmap != 1) return;
        const std::string page = Cp1251::FromUtf8(html.toString().toUtf8().toStdString());
        const auto place = CDungeonPlace::Read(page, d->dungeonDocument.root);
        if (!place) return;
        WindowArgs args{{"dungeon", std::to_string(place->dungeon)},
                        {"floor", std::to_string(place->floor)},
                        {"follow", "1"}};
        Windows().Open("TDungeonMap", args);
    });
}

}  // namespace qv
