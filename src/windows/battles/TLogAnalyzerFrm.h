#pragma once
// The battle log analyzer window: the analyzer page of the page library, always on top, and the
// core's CLogAnalyzer behind it. The page (and the engine's renderer for it) is made when the
// window is first shown: the window exists from the start, most players never open it. The page starts and stops the work (BattlesAnalyze,
// BattlesStopAnalyze); a login handed in from a character page or the chat is set in the page,
// which starts on it.

#include <QWidget>
#include <memory>
#include <string>

#include "battles/ILogAnalyzerView.h"

namespace qv {

class TMyRegistry;
class TQV;

class CLogAnalyzer;
class MainThreadPoster;
class TWBrowser;
class TimerFactory;

class TLogAnalyzerFrm : public QWidget, public ILogAnalyzerView {
    Q_OBJECT
public:
    // settings: its browser's options; data: the city list and the bot names the analyser uses.
    TLogAnalyzerFrm(TMyRegistry& settings, const TQV& data, MainThreadPoster& poster, TimerFactory& timers,
                    QWidget* parent = nullptr);
    ~TLogAnalyzerFrm() override;

    CLogAnalyzer& Analyzer() { return *analyzer_; }
    // The page's browser, made now if the window has not been shown yet.
    TWBrowser& Browser();
    bool HasBrowser() const { return browser_ != nullptr; }
    bool PageReady() const { return ready_; }

    // Shows the window (restored when minimised) and hands the page a login (cp1251); an
    // empty login only shows it.
    void ShowWith(const std::string& login);
    // The page's calls.
    void Start(const std::string& login, int days, bool botFilter, int maximum);
    void Stop();

    static QString PageAddress();

    // ---- ILogAnalyzerView ----
    void RunScript(const std::string& script) override;
    void ShowMessage(const std::string& text) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MakeBrowser();

    TMyRegistry& settings_;
    std::unique_ptr<CLogAnalyzer> analyzer_;
    TWBrowser* browser_ = nullptr;
    bool ready_ = false;
    std::string pendingLogin_;
};

}  // namespace qv
