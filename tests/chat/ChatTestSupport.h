/*
 * Test doubles for the chat code. RecordingHost implements IChatHost by recording each call:
 * RunScript keeps the script text, and every other call becomes a "Name(args)" string in calls.
 * Its queries answer from fields the test sets beforehand. NoticeRecorder swaps itself in as the
 * global notice sink for its lifetime. Cp and Utf convert between the UTF-8 literals in tests and
 * the Windows-1251 bytes the chat code works in.
 */
#pragma once
// A recording main window and notice sink for the chat tests.

#include <string>
#include <vector>

#include "chat/IChatHost.h"
#include "core/Cp1251.h"
#include "model/INoticeSink.h"

namespace qv::test {

inline std::string Cp(const std::string& utf8) { return Cp1251::FromUtf8(utf8); }
inline std::string Utf(const std::string& cp) { return Cp1251::ToUtf8(cp); }

struct RecordingHost : IChatHost {
    std::vector<std::string> scripts;  // Windows-1251
    std::vector<std::string> calls;    // "Name(args)" for everything else
    // Returned by every PostSync call, so set it before the code under test posts.
    std::string postAnswer;
    // What OfficePostingReady reports; false unless a test turns it on.
    bool officeReady = false;
    // A copy of the last menu, because the Popup entry records only its target and position.
    CharacterMenu lastMenu;

    void RunScript(const std::string& s) override { scripts.push_back(s); }
    void AddTo(const std::string& n) override { calls.push_back("AddTo(" + n + ")"); }
    void AddToPrivate(const std::string& n) override { calls.push_back("AddToPrivate(" + n + ")"); }
    void OpenAddress(const std::string& a, int mode) override {
        calls.push_back("OpenAddress(" + a + "," + std::to_string(mode) + ")");
    }
    void PostToGame(const std::string& a, const std::string& frame, const std::string& ref,
                    const std::string& body) override {
        calls.push_back("PostToGame(" + a + "," + frame + "," + ref + "," + body + ")");
    }
    void SetTransferTarget(const std::string& n) override {
        calls.push_back("SetTransferTarget(" + n + ")");
    }
    void CopyToClipboard(const std::string& t) override { calls.push_back("Copy(" + t + ")"); }
    void ShowBattleAnalyzer(const std::string& n) override { calls.push_back("Analyzer(" + n + ")"); }
    void StartTradeLookup(const std::string& n) override { calls.push_back("Trade(" + n + ")"); }
    bool OfficePostingReady() override { return officeReady; }
    void OfficePost(const std::string& n, const std::string& t) override {
        calls.push_back("OfficePost(" + n + "," + t + ")");
    }
    void PopupCharacterMenu(const CharacterMenu& m, int x, int y) override {
        lastMenu = m;
        calls.push_back("Popup(" + m.target + "," + std::to_string(x) + "," + std::to_string(y) + ")");
    }
    std::string PostSync(const std::string& url, const std::string& body) override {
        calls.push_back("PostSync(" + url + "," + body + ")");
        return postAnswer;
    }
    void PlaySound(const std::string& f) override { calls.push_back("PlaySound(" + f + ")"); }
};

// Installs itself as the notice sink while it lives.
struct NoticeRecorder : INoticeSink {
    std::vector<std::string> notices;  // UTF-8
    INoticeSink* previous;
    // SetNoticeSink hands back the sink it replaces, which the destructor restores. Nested
    // recorders must therefore end in reverse order of creation.
    NoticeRecorder() { previous = SetNoticeSink(this); }
    ~NoticeRecorder() override { SetNoticeSink(previous); }
    void ShowNotice(const std::string& text) override { notices.push_back(text); }
};

}  // namespace qv::test
