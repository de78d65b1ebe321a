#pragma once
// Error box and warning box as data. The windowed program installs a sink that
// shows a modal box; without one the text goes to stderr. All texts are UTF-8.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv {

inline constexpr const char* kApplicationTitle = "Quovant III";

struct MessageBoxText {
    enum class Icon { Error, Information };
    std::string caption;  // "Quovant III"
    std::string text;     // full text, lines separated by "\r\n"
    Icon icon = Icon::Error;
};

// "Системная ошибка!!!\r\n" + message + "\r\nСообщите об ошибке на форуме http://" + siteHost
MessageBoxText ErrorBoxText(const std::string& message, const std::string& siteHost);
// "ВНИМАНИЕ!!!\r\n" + message
MessageBoxText WarningBoxText(const std::string& message);

using MessageBoxSink = std::function<void(const MessageBoxText&)>;
// Installs the sink that shows boxes (the windowed program); an empty sink restores stderr.
// Returns the previous sink.
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);

// Show the error box / warning box. siteHost is taken from the process-wide settings object
// (TMyRegistry) when there is one, else from Deployment. Safe to call from any thread (the
// sink is called on the calling thread; the windowed program's sink must post to the UI).
void ShowError(const std::string& message);
void ShowWarning(const std::string& message);

// For tests: collects every box shown while it lives instead of writing to stderr.
class MessageBoxCapture {
public:
    MessageBoxCapture();
    ~MessageBoxCapture();
    MessageBoxCapture(const MessageBoxCapture&) = delete;
    MessageBoxCapture& operator=(const MessageBoxCapture&) = delete;
    const std::vector<MessageBoxText>& Boxes() const { return *boxes_; }

private:
    std::shared_ptr<std::vector<MessageBoxText>> boxes_;
    MessageBoxSink previous_;
};

}  // namespace qv
