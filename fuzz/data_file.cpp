// The data-file loader: any bytes as a data file. What loads must render, and the rendering
// must load again to the same rendering.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/CXMLWraper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    qv::CXMLWraper w;
    if (!w.LoadFromBytes(bytes)) {
        if (w.root) std::abort();  // a refused file leaves no document behind
        return 0;
    }
    const std::string rendered = w.RenderBytes();
    qv::CXMLWraper again;
    if (!again.LoadFromBytes(rendered)) std::abort();
    if (again.RenderBytes() != rendered) std::abort();
    return 0;
}
