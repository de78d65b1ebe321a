#pragma once
// The encyclopedia's complect panel (shown with the dresser): the saved item sets by name, a
// button that asks for a character to load into the dresser, and "X" that deletes the chosen
// set. The sets live in a text file, one "name,items" entry (Windows-1251) per line; a line
// that is not a valid set is not offered.

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace qv {

class CComplectSet;

class CComplectPanel : public QWidget {
    Q_OBJECT
public:
    CComplectPanel(std::string listFile, QWidget* parent = nullptr);

    // Loads the list from the file and refills the drop-down with the names.
    void Reload();
    // A set captured from the dresser: appended, saved and reloaded.
    void Add(const CComplectSet& set);
    // Deletes the set chosen in the drop-down, saves and reloads.
    void DeleteSelected();

    // Told the set the user chose (data for the dresser page, never script).
    std::function<void(const CComplectSet& set)> onSetChosen;
    // Asks for a character name ("" when cancelled); tests replace it.
    std::function<QString()> askCharacter;
    // Told the name of the character to load into the dresser.
    std::function<void(const std::string& name)> onLoadCharacter;

    const std::vector<std::string>& Entries() const { return entries_; }
    QComboBox* Sets() const { return sets_; }
    QPushButton* LoadButton() const { return load_; }
    QPushButton* DeleteButton() const { return delete_; }

private:
    bool Save();

    std::string file_;
    std::vector<std::string> entries_;
    QComboBox* sets_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* delete_ = nullptr;
    bool filling_ = false;
};

}  // namespace qv
