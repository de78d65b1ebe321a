/*
 * Builds a self-contained script that checks the current document and its form F1 against the game
 * domains, then fills in the login and password and submits the form. Run evaluates that script
 * through the browser and maps the string it returns to an Outcome. The domains, login and
 * password travel as one compact JSON object passed as the function's argument, so their text is
 * never spliced into the script source.
 */
#include "browser/CLoginFill.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "browser/TWBrowser.h"

namespace qv {

QString CLoginFill::Script(const std::vector<std::string>& domains, const std::string& login,
                           const std::string& password) {
    QJsonArray game;
    for (const auto& d : domains) game.append(QString::fromStdString(d));
    // The keys g, l and p are what the script reads as d.g, d.l and d.p; renaming either side
    // breaks the fill.
    QJsonObject data;
    data[QStringLiteral("g")] = game;
    data[QStringLiteral("l")] = QString::fromStdString(login);
    data[QStringLiteral("p")] = QString::fromStdString(password);
    // Every DOM access goes through the prototypes' own getters: a named element ("forms",
    // "action", "submit", "elements") shadows the plain property even in this world.
    return QStringLiteral(
               "(function(d){"
               "function get(proto,name,obj){return Object.getOwnPropertyDescriptor(proto,name).get.call(obj);}"
               "function game(text){var u;try{u=new URL(text);}catch(e){return false;}"
               "if(u.protocol!=='http:'&&u.protocol!=='https:')return false;"
               "if(u.username||u.password)return false;"
               "var h=u.hostname.toLowerCase().replace(/\\.+$/,'');"
               "if(!h||h.charAt(0)==='[')return false;"
               "for(var i=0;i<d.g.length;i++){var g=String(d.g[i]).toLowerCase().replace(/^\\.+/,'');"
               "if(g&&(h===g||h.slice(-g.length-1)==='.'+g))return true;}"
               "return false;}"
               "if(!game(location.href))return 'foreign';"
               "var f=HTMLCollection.prototype.namedItem.call(get(Document.prototype,'forms',document),'F1');"
               "if(!(f instanceof HTMLFormElement))return 'noform';"
               "if(!game(get(HTMLFormElement.prototype,'action',f)))return 'foreign';"
               "var els=get(HTMLFormElement.prototype,'elements',f);"
               "var l=HTMLFormControlsCollection.prototype.namedItem.call(els,'login');"
               "var p=HTMLFormControlsCollection.prototype.namedItem.call(els,'psw');"
               "if(!(l instanceof HTMLInputElement)||!(p instanceof HTMLInputElement)||!d.l||!d.p)return 'noform';"
               // This world's own mark: a document is filled once, however many reports arrive.
               "if(window.__qvLoginFilled)return 'noform';window.__qvLoginFilled=true;"
               "var value=Object.getOwnPropertyDescriptor(HTMLInputElement.prototype,'value').set;"
               "value.call(l,d.l);value.call(p,d.p);"
               "HTMLFormElement.prototype.submit.call(f);"
               "return 'filled';})(%1)")
        .arg(QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact)));
}

// Any other answer, including the empty text of a script that gave no value, counts as Foreign, so
// a failure never reads as a fill.
CLoginFill::Outcome CLoginFill::OutcomeOf(const QString& answer) {
    if (answer == QLatin1String("filled")) return Outcome::Filled;
    if (answer == QLatin1String("noform")) return Outcome::NoForm;
    return Outcome::Foreign;
}

void CLoginFill::Run(TWBrowser& browser, const std::vector<std::string>& domains, const std::string& login,
                     const std::string& password, std::function<void(Outcome)> done) {
    // done is moved into the callback and checked there, so an empty function is allowed.
    browser.EvalIsolated(Script(domains, login, password), [done = std::move(done)](const QVariant& v) {
        if (done) done(OutcomeOf(v.toString()));
    });
}

}  // namespace qv
