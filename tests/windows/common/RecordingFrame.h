/*
 * Implements IFrame for window tests. Each call except FrameWidget appends its arguments to a
 * public vector or raises a counter, so a test can read what a window asked for, in call order.
 * FrameWidget returns null, so a window gets no frame widget from it. Nothing is ever cleared, so
 * a test that shares one instance across windows sees every earlier call too.
 */
#pragma once
// A frame for window tests: records what a window asked of the frame.

#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "windows/IFrame.h"

namespace qv::test {

class RecordingFrame : public IFrame {
public:
    QWidget* FrameWidget() override { return nullptr; }
    void RunScript(const std::string& script) override { scripts.push_back(script); }
    void RunScriptInActiveTab(const std::string& script) override { tabScripts.push_back(script); }
    // The address and its mode are stored as one pair.
    void OpenAddress(const std::string& address, int mode) override { addresses.emplace_back(address, mode); }
    void PostToGame(const std::string& address, const std::string& targetFrame, const std::string& referrer,
                    const std::string& body) override {
        posts.push_back({address, targetFrame, referrer, body});
    }
    void OpenInNewTab(const QString& address) override { tabs.push_back(address); }
    void AddToPrivate(const std::string& name) override { privates.push_back(name); }
    void AppendToChatLine(const std::string& text) override { chatLine.push_back(text); }
    void AddEvent(const std::string& text) override { events.push_back(text); }
    void ShowNotice(const std::string& text) override { notices.push_back(text); }
    // The panel pointer is only stored. The frame neither parents it nor deletes it.
    void AddStackPanel(QWidget* panel, const QString& caption) override { panels.emplace_back(panel, caption); }
    void SetStatusText(int panel, const QString& text) override { statusTexts.emplace_back(panel, text); }
    void AccountsChanged() override { ++accountsChanged; }
    void SetZoom(int percent) override { zooms.push_back(percent); }
    // These four calls share windowCalls under their method names, so a test can check their
    // relative order.
    void MinimizeApp() override { windowCalls.push_back("MinimizeApp"); }
    void MaximizeWindow() override { windowCalls.push_back("MaximizeWindow"); }
    void RestoreApp() override { windowCalls.push_back("RestoreApp"); }
    void RequestExit() override { windowCalls.push_back("RequestExit"); }

    // Holds the four arguments of one PostToGame call.
    struct Post {
        std::string address, targetFrame, referrer, body;
    };
    std::vector<std::string> scripts, tabScripts, privates, chatLine, events, notices, windowCalls;
    std::vector<int> zooms;
    std::vector<std::pair<std::string, int>> addresses;
    std::vector<Post> posts;
    std::vector<QString> tabs;
    std::vector<std::pair<QWidget*, QString>> panels;
    std::vector<std::pair<int, QString>> statusTexts;
    int accountsChanged = 0;
};

}  // namespace qv::test
