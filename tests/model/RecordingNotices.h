#pragma once
// A notice sink for tests: installs itself for its lifetime and keeps every notice it is shown.
#include <string>
#include <vector>

#include "model/INoticeSink.h"

namespace qv::test {

class RecordingNotices : public INoticeSink {
public:
    RecordingNotices() { previous_ = SetNoticeSink(this); }
    ~RecordingNotices() override { SetNoticeSink(previous_); }
    void ShowNotice(const std::string& text) override { notices.push_back(text); }
    std::vector<std::string> notices;

private:
    INoticeSink* previous_;
};

}  // namespace qv::test
