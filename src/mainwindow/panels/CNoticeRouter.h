#pragma once
// Where a notice goes: to the desktop's notification service when one answers on the session
// bus, else to the program's own pop-up in the corner. Either way a window that is not the
// active one asks the desktop for attention (an urgency hint on the task bar).

#include <QPointer>
#include <QWidget>
#include <string>

#include "model/INoticeSink.h"

namespace qv {

class CDesktopNotifications;
class TreminderFrm;

class CNoticeRouter : public INoticeSink {
public:
    // desktop may be nullptr (no session bus): everything goes to the pop-up.
    CNoticeRouter(QWidget& window, TreminderFrm& popup, CDesktopNotifications* desktop);

    void ShowNotice(const std::string& utf8Text) override;
    // Whether the desktop's service takes the notices (asked of the bus each time).
    bool ToDesktop() const;

    // The heading of every notice.
    static QString Summary();

private:
    QPointer<QWidget> window_;
    TreminderFrm& popup_;
    CDesktopNotifications* desktop_;
};

}  // namespace qv
