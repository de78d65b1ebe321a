// The short character info (key=value lines from the game) read into a character record.
#include <cstdint>
#include <string>

#include "model/CBKUser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    qv::CBKUser user;
    (void)user.ParseInfo(text);
    (void)user.TrackedEntryText();
    (void)user.PassportText();
    return 0;
}
