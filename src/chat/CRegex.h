#pragma once
// One compiled alert-rule pattern: PCRE2 in UTF-8 mode with Unicode properties and caseless
// matching, JIT-compiled when the platform allows. Compiling is by far the most expensive step
// of applying a rule, so a rule keeps its CRegex until its pattern text changes.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

namespace qv {

class CRegex {
public:
    // Group slots a match reports (group 0 is the whole match).
    static constexpr int kSlots = 20;

    struct CompileError {
        std::string message;      // the library's error text (UTF-8)
        std::size_t offset = 0;   // byte offset into the UTF-8 pattern
    };

    // Compiles a UTF-8 pattern. Returns nullptr and fills error when it does not compile.
    // useJit = false gives the plain interpreter (used to measure the per-message way).
    static std::unique_ptr<CRegex> Compile(std::string_view utf8Pattern, CompileError* error,
                                           bool useJit = true);
    ~CRegex();
    CRegex(const CRegex&) = delete;
    CRegex& operator=(const CRegex&) = delete;

    // Searches a UTF-8 subject once from its start. Returns the number of slots filled
    // (> 0) on a match, 0 when nothing matches, or a negative library error code.
    // After a match, Start(i)/End(i) give byte offsets of slot i, or -1 when group i took no
    // part (or i is beyond the slots filled).
    int Search(std::string_view utf8Subject);
    long Start(int slot) const;
    long End(int slot) const;
    int SlotsFilled() const { return filled_; }
    bool Jitted() const { return jitted_; }

private:
    CRegex() = default;
    pcre2_real_code_8* code_ = nullptr;
    pcre2_real_match_data_8* match_ = nullptr;
    int filled_ = 0;
    bool jitted_ = false;
};

}  // namespace qv
