#pragma once
// One chat alert rule. Texts are Windows-1251 game text, like the chat lines they act on.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chat/CRegex.h"

namespace qv {

struct FLASHITEM {
    enum : uint8_t { kCut = 0, kReplace = 1, kSuppress = 2 };

    bool Enabled = false;
    std::string Name;
    uint8_t Type = kCut;
    std::string Pattern;
    bool SoundAllow = false;
    std::string SoundFile;
    bool PluginAllow = false;
    bool AnswerAllow = false;
    std::string PluginFunc;   // call template; \0 ... \9 stand for the match's groups
    std::string PluginFuncR;  // the call text last built from PluginFunc
    std::string Result;       // replacement for kReplace; \0 ... \9 stand for the groups
    std::string Answer;

    // The compiled form of Pattern, kept until Pattern changes (see CFlashList::Compiled).
    std::shared_ptr<CRegex> compiled;
    std::string compiledFrom;
    bool compileTried = false;
    CRegex::CompileError compileError;  // set when the last compile failed
    // Lower-cased literal runs every match contains (CPatternPrefilter); a line without one of
    // them is not searched.
    std::vector<std::string> requiredLiterals;
};

}  // namespace qv
