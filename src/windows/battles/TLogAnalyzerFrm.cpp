/*
 * Hosts the analyzer page in a browser made on demand and links it both ways with a CLogAnalyzer.
 * The page's calls reach Start and Stop through the browser's external object, and the analyzer
 * answers through RunScript and ShowMessage. The browser is made on the first show or the first
 * Browser call. A login handed to ShowWith before the top page has loaded waits in pendingLogin_
 * and is set when the top frame completes.
 */
#include "windows/battles/TLogAnalyzerFrm.h"

#include <QShowEvent>
#include <QVBoxLayout>

#include "battles/CLogAnalyzer.h"
#include "browser/TWBrowser.h"
#include "core/CResource.h"
#include "core/TQV.h"
#include "qt/CMessageBoxes.h"
#include "windows/battles/BattleAnalyzerCalls.h"

namespace qv {

TLogAnalyzerFrm::TLogAnalyzerFrm(TMyRegistry& settings, const TQV& data, MainThreadPoster& poster,
                                 TimerFactory& timers, QWidget* parent)
    : QWidget(parent), settings_(settings), analyzer_(std::make_unique<CLogAnalyzer>(*this, poster, timers)) {
    // The city list and bot names go to the analyzer here, before any page exists.
    analyzer_->SetCities(data.commonDocument.root.child("cities"));
    analyzer_->SetBots(data.bots);
    setWindowTitle(QString::fromUtf8("Анализатор логов поединков - V1.0"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(800, 400);
    auto* layout = new QVBoxLayout(this);
    // The layout stays empty until MakeBrowser adds the browser to it.
    layout->setContentsMargins(0, 0, 0, 0);
}

void TLogAnalyzerFrm::showEvent(QShowEvent* event) {
    MakeBrowser();
    QWidget::showEvent(event);
}

TWBrowser& TLogAnalyzerFrm::Browser() {
    MakeBrowser();
    return *browser_;
}

void TLogAnalyzerFrm::MakeBrowser() {
    if (browser_) return;
    browser_ = new TWBrowser(&settings_, this);
    layout()->addWidget(browser_);
    // The page's own external object drives this window directly, not through the registry.
    AttachBattleAnalyzerCalls(browser_->External(), [this]() { return this; });
    browser_->OnDocumentComplete = [this](TWBrowser&, FrameReport& frame) {
        // Subframe completions are ignored; only the top document marks the page ready.
        if (!frame.isTop) return;
        ready_ = true;
        // A login that arrived during loading is set once and then forgotten.
        if (!pendingLogin_.empty()) {
            analyzer_->SetLogin(pendingLogin_);
            pendingLogin_.clear();
        }
    };
    browser_->Navigate(PageAddress());
}

TLogAnalyzerFrm::~TLogAnalyzerFrm() {
    // The handlers bound in MakeBrowser capture this window, so they are reset before it is torn
    // down.
    if (browser_) {
        browser_->External().SetHandler("BattlesAnalyze", nullptr);
        browser_->External().SetHandler("BattlesStopAnalyze", nullptr);
    }
    analyzer_.reset();
}

QString TLogAnalyzerFrm::PageAddress() {
    return QString::fromLatin1(kPageLibraryPrefix) + QStringLiteral("loganalyzer.htm");
}

void TLogAnalyzerFrm::ShowWith(const std::string& login) {
    show();
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    if (login.empty()) return;
    // Before the page is ready the login waits, and a later login replaces one that is still
    // waiting.
    if (ready_)
        analyzer_->SetLogin(login);
    else
        pendingLogin_ = login;
}

void TLogAnalyzerFrm::Start(const std::string& login, int days, bool botFilter, int maximum) {
    analyzer_->Start(login, days, botFilter, maximum);
}

void TLogAnalyzerFrm::Stop() { analyzer_->Stop(); }

void TLogAnalyzerFrm::RunScript(const std::string& script) {
    // Only the page starts the analyzer, so there is a page to answer.
    if (browser_) browser_->ExecScript1251(script);
}

void TLogAnalyzerFrm::ShowMessage(const std::string& text) {
    CMessageBoxes::Ask(this, NoticeBoxText(windowTitle().toStdString(), text, MessageBoxText::Icon::Information));
}

}  // namespace qv
