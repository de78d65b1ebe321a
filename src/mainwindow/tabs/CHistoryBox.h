#pragma once
// An editable combo box with a remembered list (the address box and the character box): Enter
// with a non-empty text reports the text; PutOnTop keeps the list's order rule.

#include <QComboBox>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace qv {

class CHistoryBox : public QComboBox {
    Q_OBJECT
public:
    CHistoryBox(const QString& accessibleName, QWidget* parent = nullptr);

    void Load(pugi::xml_node section);
    void Save(pugi::xml_node section) const;
    // The text goes to the top of the list (new: inserted; known: swapped with the first).
    void PutOnTop(const QString& text);
    QStringList Entries() const;
    // Shows text in the edit field without touching the list.
    void ShowText(const QString& text);

signals:
    void Entered(const QString& text);

private:
    void Fill();
    std::vector<std::string> list_;  // UTF-8
};

}  // namespace qv
