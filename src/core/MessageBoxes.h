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
    enum class Icon { Error, Information, Warning, Question };
    enum class Buttons { Ok, OkCancel, YesNo };
    std::string caption;  // "Quovant III"
    std::string text;     // full text, lines separated by "\r\n"
    Icon icon = Icon::Error;
    Buttons buttons = Buttons::Ok;
    bool defaultNo = false;  // No / Cancel is the default button (else the toolkit chooses)
    std::string yesText;     // own texts for Ok / Yes and Cancel / No; empty: the toolkit's
    std::string noText;
};

// "Системная ошибка!!!\r\n" + message + "\r\nСообщите об ошибке на форуме http://" + siteHost
MessageBoxText ErrorBoxText(const std::string& message, const std::string& siteHost);
// "ВНИМАНИЕ!!!\r\n" + message
MessageBoxText WarningBoxText(const std::string& message);
// A window's own box: a notice with Ok only, or a question with Yes / No (or Ok / Cancel).
MessageBoxText NoticeBoxText(std::string caption, std::string text, MessageBoxText::Icon icon);
MessageBoxText QuestionBoxText(std::string caption, std::string text, MessageBoxText::Icon icon,
                               MessageBoxText::Buttons buttons = MessageBoxText::Buttons::YesNo);

using MessageBoxSink = std::function<void(const MessageBoxText&)>;
// Installs the sink that shows boxes (the windowed program); an empty sink restores stderr.
// Returns the previous sink.
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);

// Show the error box / warning box. siteHost is the deployment's (Deployment.h). Safe to call from any thread (the
// sink is called on the calling thread; the windowed program's sink must post to the UI).
void ShowError(const std::string& message);
void ShowWarning(const std::string& message);

// Where a window's box goes. owner: the window it belongs to (the toolkit's widget, opaque to the
// core); the box is shown over it. wait: a modal box that returns the answer; otherwise the box
// opens over its window and the call returns at once (answering no). name: the box's object
// name, for tests and assistive technology.
struct MessageBoxPlace {
    void* owner = nullptr;
    bool wait = true;
    std::string name;
};

// Shows a window's box and answers true for Ok / Yes.
using MessageBoxQuestionSink = std::function<bool(const MessageBoxText&, const MessageBoxPlace&)>;
// Installs the sink of window boxes and questions; returns the previous one. An empty sink:
// the text goes to stderr and every answer is no (nobody is there to say yes).
MessageBoxQuestionSink SetMessageBoxQuestionSink(MessageBoxQuestionSink sink);
// Installs sink only when none is installed (a test's own stays); true when it did.
bool SetMessageBoxQuestionSinkIfNone(MessageBoxQuestionSink sink);
// A window's box or question through the installed sink: true for Ok / Yes. On the main thread.
bool AskBox(const MessageBoxText& box, const MessageBoxPlace& place = {});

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

// For tests: takes every window box and question while it lives, records it and answers from
// the list given (in order; no once the list is used up).
class MessageBoxAnswers {
public:
    explicit MessageBoxAnswers(std::vector<bool> answers = {});
    ~MessageBoxAnswers();
    MessageBoxAnswers(const MessageBoxAnswers&) = delete;
    MessageBoxAnswers& operator=(const MessageBoxAnswers&) = delete;
    struct Asked {
        MessageBoxText box;
        MessageBoxPlace place;
    };
    const std::vector<Asked>& Boxes() const { return state_->asked; }

private:
    struct State {
        std::vector<bool> answers;
        std::vector<Asked> asked;
    };
    std::shared_ptr<State> state_;
    MessageBoxQuestionSink previous_;
};

}  // namespace qv
