#pragma once
// The browser tool bar band: back, forward, stop and refresh of the active tab, the address
// box, the two close-tabs buttons and the character box.

#include <QToolBar>

class QAction;

namespace qv {

class CHistoryBox;

class CBrowserToolBar : public QToolBar {
    Q_OBJECT
public:
    // closeAll, closeInfo: the frame's actions the two buttons stand for.
    CBrowserToolBar(QAction* closeAll, QAction* closeInfo, QWidget* parent = nullptr);

    CHistoryBox* AddressBox() const { return address_; }
    CHistoryBox* CharacterBox() const { return character_; }
    QAction* BackAction() const { return back_; }
    QAction* ForwardAction() const { return forward_; }
    QAction* StopAction() const { return stop_; }
    QAction* RefreshAction() const { return refresh_; }

private:
    CHistoryBox* address_ = nullptr;
    CHistoryBox* character_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
    QAction* stop_ = nullptr;
    QAction* refresh_ = nullptr;
};

}  // namespace qv
