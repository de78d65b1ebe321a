#pragma once
// An editable combo box with a remembered list (the address box and the character box): Enter
// with a non-empty text reports the text; PutOnTop keeps the list's order rule.

#include <QComboBox>
#include <string>
#include <vector>

namespace qv {

class CHistoryStore;

class CHistoryBox : public QComboBox {
    Q_OBJECT
public:
    CHistoryBox(const QString& accessibleName, QWidget* parent = nullptr);

    void Load(const CHistoryStore& store);
    void Save(CHistoryStore& store) const;
    // The text goes to the top of the list (new: inserted; known: swapped with the first).
    void PutOnTop(const QString& text);
    QStringList Entries() const;
    // Shows an address in the edit field without touching the list, its escaped letters
    // readable; Enter on the text as shown reports the address as it was given.
    void ShowText(const QString& text);
    // The address the edit field stands for: the one ShowText was given while its text is
    // unchanged, else the text as typed (trimmed).
    QString Address() const;

signals:
    void Entered(const QString& text);

private:
    void Fill();
    std::vector<std::string> list_;  // UTF-8
    QString shown_;  // the text ShowText put in the field
    QString given_;  // and the address it stands for
};

}  // namespace qv
