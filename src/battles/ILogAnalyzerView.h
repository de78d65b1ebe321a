#pragma once
// The log analyzer's window as seen from the core: its page (served by the order's site) gets
// script calls, and a plain message box shows what the page cannot. The windowed program
// implements it; tests record the calls.

#include <string>

namespace qv {

class ILogAnalyzerView {
public:
    virtual ~ILogAnalyzerView() = default;
    // A script for the analyzer page (Windows-1251).
    virtual void RunScript(const std::string& script) = 0;
    // A plain message box (UTF-8).
    virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace qv
