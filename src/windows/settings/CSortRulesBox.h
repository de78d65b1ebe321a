#pragma once
// The sort-rules editor of the settings dialog: the lists "Доступно" and "Применено" with the
// four move buttons; a click on an applied rule toggles its order. The rules are CSortRules.

#include <QGroupBox>

#include "core/CSortRules.h"

class QPushButton;
class QTreeWidget;

namespace qv {

class CSortRulesBox : public QGroupBox {
    Q_OBJECT
public:
    explicit CSortRulesBox(QWidget* parent = nullptr);

    void Load(pugi::xml_node onlineList);
    // Applied rules get their places as positions (when the dialog hides).
    void WritePositions() { rules_.WritePositions(); }

    QTreeWidget* AvailableList() const { return available_; }
    QTreeWidget* AppliedList() const { return applied_; }
    QPushButton* Button(int i) const { return buttons_[i]; }  // >, >>, <, <<

private:
    void Show(int availableRow, int appliedRow);

    CSortRules rules_;
    QTreeWidget* available_;
    QTreeWidget* applied_;
    QPushButton* buttons_[4];
};

}  // namespace qv
