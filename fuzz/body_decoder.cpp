// The body decoder of held pages: gzip, x-gzip and deflate (both wrappings), with the limit on
// what one page may unpack to.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/BodyDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static constexpr std::string_view kCodings[] = {"gzip", "x-gzip", "deflate", " GZIP ", "br", ""};
    const std::string_view coding = kCodings[data[0] % std::size(kCodings)];
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    constexpr size_t kLimit = 1 << 20;
    const auto plain = qv::wire::BodyDecoder::Decode(coding, body, kLimit);
    if (plain && plain->size() > kLimit) std::abort();
    if (plain && !qv::wire::BodyDecoder::CanDecode(coding)) std::abort();
    return 0;
}
