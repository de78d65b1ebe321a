#pragma once
// The notification pop-up as seen from the core: a heading-less notice text shown for a few
// seconds in the corner of the screen. The windowed program installs the one sink; without one
// notices are dropped. Tests install a recording sink.

#include <string>

namespace qv {

class INoticeSink {
public:
    virtual ~INoticeSink() = default;
    // text is UTF-8, lines separated by "\r\n". Called on the main thread.
    virtual void ShowNotice(const std::string& text) = 0;
};

// The process-wide slot (main thread only).
inline INoticeSink*& NoticeSinkSlot()
{
    static INoticeSink* sink = nullptr;
    return sink;
}

// Installs a sink (nullptr removes it); returns the previous one.
inline INoticeSink* SetNoticeSink(INoticeSink* sink)
{
    INoticeSink* previous = NoticeSinkSlot();
    NoticeSinkSlot() = sink;
    return previous;
}

inline void ShowNotice(const std::string& utf8Text)
{
    if (INoticeSink* sink = NoticeSinkSlot())
        sink->ShowNotice(utf8Text);
}

}  // namespace qv
