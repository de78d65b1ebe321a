#pragma once
// The saved fighters' nicks: a tool window with the nick list, its six tool buttons, the info
// button (the character's page) and the private button (a private message in the chat).

#include <QDialog>
#include <string>

namespace qv {

class CNickListBox;
class IFrame;
class TQV;

class TFightersFrm : public QDialog {
    Q_OBJECT
public:
    TFightersFrm(TQV& data, IFrame& frame, QWidget* parent = nullptr);

    CNickListBox& Box() { return *box_; }
    // Opens the info page of the edit's nick; hands the selected nick to the chat.
    void ShowInfo();
    void Private();
    // Writes the list into the users document.
    void Save();

private:
    TQV& data_;
    IFrame& frame_;
    CNickListBox* box_ = nullptr;
};

}  // namespace qv
