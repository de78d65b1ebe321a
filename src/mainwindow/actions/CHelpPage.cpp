/*
 * Builds the help page's hot-key table from the designed action table and turns it, with the data
 * folder, into one self-running page script. HotKeys filters and relabels the actions; FillScript
 * serialises them as JSON literals and adds the code that rebuilds the table body and fills the
 * folder element.
 */
#include "mainwindow/actions/CHelpPage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

#include "mainwindow/actions/CActionTable.h"

namespace qv {

namespace {
// Converts with the string's explicit length, so the whole byte range is read as UTF-8.
QString U(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A JSON text is a script literal; the two line separators are escaped as older engines want.
std::string Literal(const QJsonDocument& doc) {
    QString text = QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
    text.replace(QChar(0x2028), QStringLiteral("\\u2028")).replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return text.toStdString();
}
}  // namespace

const char* CHelpPage::Address() { return "res://zozi.dll/help.htm"; }
const char* CHelpPage::PageName() { return "help.htm"; }

std::vector<CHelpPage::HotKey> CHelpPage::HotKeys() {
    std::vector<HotKey> keys;
    for (const ActionSpec& a : CActionTable::Designed()) {
        // Actions with no key text, an empty one, or the hidden flag are left out.
        if (!a.shortcut || !*a.shortcut || (a.flags & kHidden)) continue;
        // The "?" menu is the help menu.
        const std::string menu = std::string(a.category) == "?" ? std::string("? (Справка)") : a.category;
        keys.push_back({a.shortcut, a.caption, menu});
    }
    return keys;
}

std::string CHelpPage::FillScript(const std::string& dataFolder) {
    QJsonArray rows;
    for (const HotKey& k : HotKeys()) rows.append(QJsonArray{U(k.key), U(k.caption).trimmed(), U(k.menu)});
    // Wrapped in a one-element array because a QJsonDocument holds only an array or object; the
    // script takes element [0].
    QJsonArray folder{U(dataFolder)};
    std::string s = "(function(){var rows=" + Literal(QJsonDocument(rows)) + ";var folder=" +
                    Literal(QJsonDocument(folder)) + "[0];";
    // Each row becomes a "key" row whose first cell wraps its text in kbd; textContent keeps any
    // markup in captions as plain text.
    s += "var tb=document.querySelector('#hotkeys tbody');if(tb){tb.textContent='';"
         "rows.forEach(function(r){var tr=document.createElement('tr');tr.className='key';"
         "r.forEach(function(c,i){var td=document.createElement('td');"
         "if(i===0){var k=document.createElement('kbd');k.textContent=c;td.appendChild(k);}else td.textContent=c;"
         "tr.appendChild(td);});tb.appendChild(tr);});}";
    // An empty folder string is false in the script, so the element then keeps its text.
    s += "var d=document.getElementById('datafolder');if(d&&folder)d.textContent=folder;})();";
    return s;
}

}  // namespace qv
