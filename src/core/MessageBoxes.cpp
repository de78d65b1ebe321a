#include "core/MessageBoxes.h"

#include <cstdio>
#include <mutex>

#include "core/Deployment.h"
#include "core/TMyRegistry.h"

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
        sink = Sink();
    }
    if (sink) {
        sink(box);
        return;
    }
    std::string t = box.text;
    for (size_t p; (p = t.find("\r\n")) != std::string::npos;) t.replace(p, 2, "\n");
    std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), t.c_str());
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

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    MessageBoxSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

void ShowError(const std::string& message) {
    std::string host;
    if (TMyRegistry* s = MyRegistry(); s && !s->siteHost.empty()) host = s->siteHost;
    else host = Hosts().siteHost;
    Deliver(ErrorBoxText(message, host));
}

void ShowWarning(const std::string& message) { Deliver(WarningBoxText(message)); }

MessageBoxCapture::MessageBoxCapture()
    : boxes_(std::make_shared<std::vector<MessageBoxText>>()) {
    auto boxes = boxes_;
    previous_ = SetMessageBoxSink([boxes](const MessageBoxText& b) { boxes->push_back(b); });
}

MessageBoxCapture::~MessageBoxCapture() { SetMessageBoxSink(std::move(previous_)); }

}  // namespace qv
