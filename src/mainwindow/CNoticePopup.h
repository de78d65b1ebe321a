#pragma once
// The notice pop-up: a small frameless window in the corner of the screen that shows a notice
// for ten seconds. Keeps the texts it showed (for the status bar and tests).

#include <QWidget>
#include <string>
#include <vector>

#include "model/INoticeSink.h"

class QLabel;
class QTimer;

namespace qv {

class CNoticePopup : public QWidget, public INoticeSink {
    Q_OBJECT
public:
    CNoticePopup();
    void ShowNotice(const std::string& utf8Text) override;
    const std::vector<std::string>& Shown() const { return shown_; }

private:
    QLabel* label_ = nullptr;
    QTimer* hide_ = nullptr;
    std::vector<std::string> shown_;
};

}  // namespace qv
