#include "core/TMyRegistry.h"
#include "windows/IFrame.h"
#include "windows/RegisterAllWindows.h"
#include "windows/WindowContext.h"
#include "windows/WindowRegistry.h"
#include "windows/chat/TBufFrm.h"
#include "windows/chat/TChatView.h"
#include "windows/chat/TFlashListForm.h"

namespace qv {

namespace {

void ShowAndRaise(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace

void RegisterChatWindows(WindowRegistry& registry, WindowContext& context) {
    IFrame* frame = &context.frame;
    if (CFlashList* rules = context.flashRules) {
        registry.Register(
            "TFlashListForm", [rules, frame] { return new TFlashListForm(*rules, frame->FrameWidget()); },
            [](QWidget& window, WindowArgs&) {
                auto& form = static_cast<TFlashListForm&>(window);
                form.Reload();
                form.exec();
                return true;
            });
    }

    const std::string logFolder = context.settings.programFolder + "chatlog";
    CChatLog* log = context.chatLog;
    registry.Register("TChatView", [&context, logFolder, log] { return new TChatView(context.settings, logFolder, log); });

    // Opened with "text": the text joins the buffer and the window stays as it is (the page call
    // AddToChatBuffer); without it the window shows (status-bar button 1). A chosen text goes
    // back to the chat line.
    registry.Register(
        "TBufFrm",
        [frame] {
            auto* window = new TBufFrm(frame->FrameWidget());
            window->Buffer().handler = [frame](const std::string& text) { frame->AppendToChatLine(text); };
            return window;
        },
        [](QWidget& window, WindowArgs& args) {
            auto text = args.find("text");
            if (text != args.end()) {
                static_cast<TBufFrm&>(window).Add(text->second);
                return true;
            }
            ShowAndRaise(window);
            return true;
        });
}

}  // namespace qv
