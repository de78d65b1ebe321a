#include "mainwindow/tabs/CTabHandlers.h"

#include "browser/TWBrowser.h"
#include "core/Cp1251.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/tabs/CHistoryBox.h"
#include "mainwindow/tabs/CTabBar.h"
#include "mainwindow/tabs/CTabRules.h"
#include "pages/ItemEncyclopedia.h"
#include "windows/WindowRegistry.h"

namespace qv {

namespace {

// Both helpers go through UTF-8: a QString becomes UTF-8 bytes, then Windows-1251, and the reverse
// the other way.
std::string To1251(const QString& s) { return Cp1251::FromUtf8(s.toUtf8().toStdString()); }
QString From1251(const std::string& s) { return QString::fromUtf8(Cp1251::ToUtf8(s).c_str()); }

}  // namespace

// Each page call is bound by name on the browser's external object; the lambdas keep raw pointers
// to settings and data, so both must outlive the browser.
void CTabHandlers::AttachExternal(TWBrowser& browser, TMyRegistry& settings, TQV& data) {
    CExternalDispatch& ext = browser.External();
    TMyRegistry* s = &settings;
    TQV* d = &data;
    // Without an answer the page would print the character's name at its foot.
    ext.Bind("QVInfScript", [s](const std::string& text) { return CTabRules::InfScript(s->showinf, text); });
    ext.Bind("QVGetEncItemContent", [d](const std::string& name) {
        // The page passes a Windows-1251 name, but the item lookup takes UTF-8, so only the check
        // converts; ItemContent gets the original bytes.
        return TQV::HasItem(d->itemsDocument, Cp1251::ToUtf8(name).c_str()) ? ItemContent(*d, name) : "Unknown";
    });
    ext.Bind("QVGetEncItemTitle", [d](const std::string& name) {
        return TQV::HasItem(d->itemsDocument, Cp1251::ToUtf8(name).c_str()) ? ItemTitle(*d, name) : "Unknown";
    });
    ext.Bind("ShowSmilesF", [](const ExtObject& field) {
        WindowArgs args{{"value", field.Field("value")}};
        Windows().Open("TspBrowser", args);
    });
    ext.Bind("BattleAnalyzerSetLogin", [](const std::string& login) {
        WindowArgs args{{"login", login}};
        Windows().Open("TLogAnalyzerFrm", args);
    });
}

// Attach first binds the page calls, then installs event lambdas capturing raw pointers to the
// bar, browser, settings and data. Index 0 is the game's tab throughout: it keeps its caption, a
// page cannot close it, and only its navigation and page-complete events reach the frame hooks.
void CTabHandlers::Attach(CTabBar& bar, TWBrowser& browser, TMyRegistry& settings, TQV& data) {
    AttachExternal(browser, settings, data);
    CTabBar* b = &bar;
    TWBrowser* br = &browser;
    TMyRegistry* s = &settings;
    TQV* d = &data;
    // The game's tab keeps its caption "Главное"; the others show their page's title.
    browser.OnTitleChange = [b, br](const QString& title) {
        const int index = b->IndexOf(br);
        // Index 0 and a browser no longer in the bar (-1) are both skipped.
        if (index > 0) b->SetCaption(index, title);
    };
    browser.OnStatusTextChange = [b](const QString& text) {
        if (b->OnStatusText) b->OnStatusText(text);
    };
    browser.OnDownloadBegin = [b] {
        if (b->OnDownloadBegin) b->OnDownloadBegin();
    };
    browser.OnDownloadComplete = [b] {
        if (b->OnDownloadComplete) b->OnDownloadComplete();
    };
    // A page's new window becomes a closable tab at the end, activated only when TabActivate is 1;
    // its browser is returned for the page to load into.
    browser.OnNewWindow = [b, s]() -> TWBrowser* {
        const int index = b->AddTab(true);
        if (s->TabActivate == 1) b->Activate(index);
        return b->Browser(index);
    };
    browser.OnBeforeNavigate = [b, br, s, d](BeforeNavigateArgs& args) {
        // The game library's item pages open as the program's own item page, when it knows
        // the item.
        if (b->Active() != 0 && s->Info2 == 1) {
            const std::string name = CTabRules::EncyclopediaItemName(To1251(args.url.toString()));
            if (!name.empty() && TQV::HasItem(d->itemsDocument, Cp1251::ToUtf8(name).c_str())) {
                args.cancel = true;
                br->Stop();
                br->Navigate(From1251(CTabRules::EncyclopediaAddress(name, s->BrowserVersion())));
                return;
            }
        }
        // Navigations not redirected reach the frame hook, but only for the game browser.
        if (br == b->GameBrowser() && b->OnGameBeforeNavigate) b->OnGameBeforeNavigate(args);
    };
    browser.OnDocumentComplete = [b](TWBrowser& page, FrameReport& frame) {
        const int index = b->IndexOf(&page);
        // Only the active tab's finished page updates the address box, so background tabs never
        // overwrite what the user sees.
        if (index == b->Active() && b->AddressBox()) b->AddressBox()->ShowText(page.LocationAddress());
        const std::string address = To1251(frame.href);
        if (CTabRules::IsDresserAddress(address))
            for (const std::string& script : CTabRules::DresserScripts()) page.ExecScript1251(script);
        // The mark uses the index found above; the address tested is the frame's own href, not the
        // browser's location.
        if (CTabRules::IsInfoAddress(address)) b->MarkInfoTab(index);
        if (&page == b->GameBrowser() && b->OnGameDocumentComplete) b->OnGameDocumentComplete(page, frame);
    };
    browser.OnWindowClosing = [b, br](bool, bool& cancel) {
        const int index = b->IndexOf(br);
        // Pages may not close the game's tab.
        cancel = index <= 0;
        if (!cancel) b->CloseTab(index);
    };
}

}  // namespace qv
