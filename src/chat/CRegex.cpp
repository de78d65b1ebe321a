/*
 * Wraps PCRE2's 8-bit API. Compile builds the code and one reusable match-data block of kSlots
 * pairs. Search matches from offset 0 and records how many slots are valid. Start and End read
 * offsets from that block until the next Search overwrites it.
 */
#include "chat/CRegex.h"

// This define must come before pcre2.h so that the 8-bit function names such as pcre2_compile
// resolve.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace qv {

std::unique_ptr<CRegex> CRegex::Compile(std::string_view utf8Pattern, CompileError* error,
                                        bool useJit) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8Pattern.data()),
                                     utf8Pattern.size(), PCRE2_UTF | PCRE2_UCP | PCRE2_CASELESS,
                                     &errorCode, &errorOffset, nullptr);
    if (!code) {
        if (error) {
            PCRE2_UCHAR buffer[256];
            int n = pcre2_get_error_message(errorCode, buffer, sizeof buffer);
            error->message = n > 0 ? std::string(reinterpret_cast<const char*>(buffer),
                                                 static_cast<std::size_t>(n))
                                   : std::string("error ") + std::to_string(errorCode);
            error->offset = errorOffset;
        }
        return nullptr;
    }
    std::unique_ptr<CRegex> rx(new CRegex);
    rx->code_ = code;
    // A JIT failure (no executable memory, unsupported platform) leaves the interpreter.
    if (useJit) rx->jitted_ = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;
    rx->match_ = pcre2_match_data_create(kSlots, nullptr);
    // When the match data cannot be allocated, rx is destroyed here and its destructor frees
    // code_. Both failures give nullptr, but only a compile failure fills error.
    if (!rx->match_) return nullptr;
    return rx;
}

CRegex::~CRegex() {
    if (match_) pcre2_match_data_free(match_);
    if (code_) pcre2_code_free(code_);
}

int CRegex::Search(std::string_view utf8Subject) {
    // Subjects come from the codec, which only produces valid UTF-8.
    int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(utf8Subject.data()),
                         utf8Subject.size(), 0, PCRE2_NO_UTF_CHECK, match_, nullptr);
    // Setting filled_ to 0 on no match stops Start and End from reporting offsets left over from
    // the previous match.
    if (rc == PCRE2_ERROR_NOMATCH) {
        filled_ = 0;
        return 0;
    }
    if (rc < 0) {
        filled_ = 0;
        return rc;
    }
    // rc == 0 means the slots were too few: every slot is filled.
    filled_ = rc == 0 ? kSlots : rc;
    return filled_;
}

long CRegex::Start(int slot) const {
    // Slots at or beyond filled_ read as unset, so after a failed search every slot gives -1.
    if (slot < 0 || slot >= filled_) return -1;
    PCRE2_SIZE v = pcre2_get_ovector_pointer(match_)[2 * slot];
    return v == PCRE2_UNSET ? -1 : static_cast<long>(v);
}

long CRegex::End(int slot) const {
    if (slot < 0 || slot >= filled_) return -1;
    PCRE2_SIZE v = pcre2_get_ovector_pointer(match_)[2 * slot + 1];
    return v == PCRE2_UNSET ? -1 : static_cast<long>(v);
}

}  // namespace qv
