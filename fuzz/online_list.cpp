// The online list's wu calls: parsed and rendered; the rendering must parse to entries with
// the same texts and numbers, and render to itself from then on. (The last argument is never
// read back, by the format: a rendering of it comes back as 0.)
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/MessageBoxes.h"
#include "model/COnlineUsers.h"

namespace {

bool SameEntry(const qv::ONLINEPERS& a, const qv::ONLINEPERS& b) {
    return a.Num0 == b.Num0 && a.Login == b.Login && a.Id == b.Id && a.Klan == b.Klan && a.Level == b.Level &&
           a.Sleep == b.Sleep && a.Travma == b.Travma && a.City == b.City && a.Att == b.Att && a.Num10 == b.Num10 &&
           a.Num11 == b.Num11 && a.Text12 == b.Text12 && a.Num13 == b.Num13 && a.Text14 == b.Text14 &&
           a.Text15 == b.Text15 && a.Text16 == b.Text16;
}

std::string Render(std::string_view block, qv::COnlineUsers& online) {
    online.SetSortRules({});
    online.SetSortEnabled(true);
    return online.ParseCalls(block);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Unreadable numbers warn; the boxes are dropped, kept they would pile up over millions of runs.
    static const bool quiet = (qv::SetMessageBoxSink([](const qv::MessageBoxText&) {}), true);
    (void)quiet;
    const std::string_view block(reinterpret_cast<const char*>(data), size);
    qv::COnlineUsers first, second, third;
    const std::string rendered = Render(block, first);
    const std::string again = Render(rendered, second);
    if (second.Count() != first.Count()) std::abort();
    for (size_t i = 0; i < first.Count(); ++i)
        if (!SameEntry(*first.Entry(i), *second.Entry(i))) std::abort();
    if (Render(again, third) != again) std::abort();
    if (rendered.find("</") != std::string::npos) std::abort();  // never ends the script element
    return 0;
}
