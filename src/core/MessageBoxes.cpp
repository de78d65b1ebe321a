/*
 * Builds message box texts and hands them to replaceable sinks, one for error and warning boxes
 * and one for window boxes and questions, both guarded by one mutex. Without a sink the text goes
 * to stderr and every question answers no. The two test classes install a recording sink when
 * constructed and put the previous one back when destroyed.
 */
#include "core/MessageBoxes.h"

#include <cstdio>
#include <mutex>

#include "core/Deployment.h"

namespace qv {
namespace {
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}
MessageBoxSink& Sink() {
    static MessageBoxSink sink;
    return sink;
}
void Deliver(const MessageBoxText& box) {
    MessageBoxSink sink;
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        // The sink is copied under the lock and called outside it. A sink that shows another box
        // or replaces itself therefore does not deadlock, and a replacement mid-call does not
        // destroy the running function.
        sink = Sink();
    }
    if (sink) {
        sink(box);
        return;
    }
    std::string t = box.text;
    // Each CR LF pair becomes a single LF before printing.
    for (size_t p; (p = t.find("\r\n")) != std::string::npos;) t.replace(p, 2, "\n");
    std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), t.c_str());
}
MessageBoxQuestionSink& QuestionSink() {
    static MessageBoxQuestionSink sink;
    return sink;
}
}  // namespace

MessageBoxText ErrorBoxText(const std::string& message, const std::string& siteHost) {
    MessageBoxText b;
    b.caption = kApplicationTitle;
    b.icon = MessageBoxText::Icon::Error;
    b.text = "Системная ошибка!!!\r\n" + message +
             "\r\nСообщите об ошибке на форуме http://" + siteHost;
    return b;
}

MessageBoxText WarningBoxText(const std::string& message) {
    MessageBoxText b;
    b.caption = kApplicationTitle;
    b.icon = MessageBoxText::Icon::Information;
    b.text = "ВНИМАНИЕ!!!\r\n" + message;
    return b;
}

MessageBoxText NoticeBoxText(std::string caption, std::string text, MessageBoxText::Icon icon) {
    MessageBoxText b;
    b.caption = std::move(caption);
    b.text = std::move(text);
    b.icon = icon;
    return b;
}

MessageBoxText QuestionBoxText(std::string caption, std::string text, MessageBoxText::Icon icon,
                               MessageBoxText::Buttons buttons) {
    MessageBoxText b = NoticeBoxText(std::move(caption), std::move(text), icon);
    b.buttons = buttons;
    return b;
}

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    MessageBoxSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

void ShowError(const std::string& message) {
    // The host is read from the process-wide Deployment at call time. ErrorBoxText takes it as an
    // argument, so the text can be built without the global.
    Deliver(ErrorBoxText(message, Hosts().siteHost));
}

void ShowWarning(const std::string& message) { Deliver(WarningBoxText(message)); }

MessageBoxCapture::MessageBoxCapture()
    : boxes_(std::make_shared<std::vector<MessageBoxText>>()) {
    auto boxes = boxes_;
    // The lambda holds its own shared_ptr, so the vector lives as long as any copy of the sink,
    // even one Deliver is still running.
    previous_ = SetMessageBoxSink([boxes](const MessageBoxText& b) { boxes->push_back(b); });
}

// Restores the sink it replaced, so nested captures unwind correctly only when destroyed in
// reverse order of creation.
MessageBoxCapture::~MessageBoxCapture() { SetMessageBoxSink(std::move(previous_)); }

MessageBoxQuestionSink SetMessageBoxQuestionSink(MessageBoxQuestionSink sink) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    MessageBoxQuestionSink old = std::move(QuestionSink());
    QuestionSink() = std::move(sink);
    return old;
}

bool SetMessageBoxQuestionSinkIfNone(MessageBoxQuestionSink sink) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    // The check and the install happen under one lock, so of two racing callers only one installs.
    if (QuestionSink()) return false;
    QuestionSink() = std::move(sink);
    return true;
}

bool AskBox(const MessageBoxText& box, const MessageBoxPlace& place) {
    MessageBoxQuestionSink sink;
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        sink = QuestionSink();
    }
    if (sink) return sink(box, place);
    std::string t = box.text;
    for (size_t p; (p = t.find("\r\n")) != std::string::npos;) t.replace(p, 2, "\n");
    std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), t.c_str());
    return false;
}

MessageBoxAnswers::MessageBoxAnswers(std::vector<bool> answers) : state_(std::make_shared<State>()) {
    state_->answers = std::move(answers);
    auto state = state_;
    previous_ = SetMessageBoxQuestionSink([state](const MessageBoxText& box, const MessageBoxPlace& place) {
        const size_t n = state->asked.size();
        state->asked.push_back({box, place});
        // n is this question's index. Answers {true, false} give yes, then no, then no for every
        // later question, and each question is still recorded.
        return n < state->answers.size() && state->answers[n];
    });
}

MessageBoxAnswers::~MessageBoxAnswers() { SetMessageBoxQuestionSink(std::move(previous_)); }

}  // namespace qv
