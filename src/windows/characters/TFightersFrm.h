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
    // Reads the list from the users document again (others add to it while the window is
    // closed: the chat menu, the Z-window's character box).
    void Reload();
    // Writes the list into the users document.
    void Save();

    // Closing the window writes its list back, so the document is the one list in between.
    void done(int result) override;

private:
    TQV& data_;
    IFrame& frame_;
    CNickListBox* box_ = nullptr;
};

}  // namespace qv
