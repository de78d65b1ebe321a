#pragma once
// A cheap test that lets an alert rule skip the regular-expression search on lines it cannot
// match. From a pattern it takes the literal runs that every match must contain (outside any
// alternation, optional or repeated part); a line that lacks one of them, compared without
// letter case, cannot match. Patterns with constructs the analysis does not follow give no
// literals, and their rules are always searched.

#include <string>
#include <string_view>
#include <vector>

namespace qv {

class CPatternPrefilter {
public:
    // Fills literals with the required runs of a Windows-1251 pattern, lower-cased
    // (Cp1251::Lower). Returns false when the pattern holds a construct the analysis does not
    // follow; literals is then empty. Only letters whose case Cp1251::Lower folds completely
    // (ASCII, А-я, Ёё) and other ASCII characters are taken into runs.
    static bool RequiredLiterals(std::string_view cp1251Pattern, std::vector<std::string>& literals);

    // True when every literal occurs in the lower-cased subject.
    static bool MayMatch(const std::vector<std::string>& literals, std::string_view lowerSubject);
};

}  // namespace qv
