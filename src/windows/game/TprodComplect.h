#pragma once
// The cast-set editor: the user's own sequences of spells ("Комплекты кастов"), kept in
// `magicComplect` of the current user; each set lists spells of `magic` by name and picture.

#include <QDialog>
#include <pugixml.hpp>
#include <functional>

class QComboBox;
class QListWidget;
class QPushButton;

namespace qv {

class TprodComplect : public QDialog {
    Q_OBJECT
public:
    // user: the current user's element, asked for at each show (empty while nobody is logged in).
    TprodComplect(std::function<pugi::xml_node()> user, QWidget* parent = nullptr);

    // Fills the lists from the data (what showing the window does).
    void Reload();
    // The commands, also for tests (the buttons ask for names through input boxes).
    void CreateSet(const QString& caption);
    void RenameSet(const QString& caption);
    void RemoveSet();
    void AddSpell();
    void RemoveSpell();

    QListWidget* Sets() const { return sets_; }
    QListWidget* Spells() const { return spells_; }
    QComboBox* SpellBox() const { return spellBox_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    pugi::xml_node Root();
    pugi::xml_node SelectedSet();
    void ShowSet();

    std::function<pugi::xml_node()> user_;
    QListWidget* sets_ = nullptr;
    QListWidget* spells_ = nullptr;
    QComboBox* spellBox_ = nullptr;
};

}  // namespace qv
