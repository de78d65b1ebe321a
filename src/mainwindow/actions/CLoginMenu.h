#pragma once
// "Быстрый вход": one item per stored account (checked: the active one), then a separator and
// "Редактировать ...".

namespace qv {

class CMainActions;
class TQV;

class CLoginMenu {
public:
    CLoginMenu(CMainActions& actions, TQV& data) : actions_(actions), data_(data) {}
    void Rebuild();

private:
    CMainActions& actions_;
    TQV& data_;
};

}  // namespace qv
