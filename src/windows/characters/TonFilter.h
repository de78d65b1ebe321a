#pragma once
// The online list filter: injured only, a level range and an alignment category. OK hands the
// filter to the online list; Cancel leaves it as it was.

#include <QDialog>
#include <memory>

#include "model/COnlineUsers.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace qv {

class TonFilter : public QDialog {
    Q_OBJECT
public:
    explicit TonFilter(std::shared_ptr<COnlineUsers> online, QWidget* parent = nullptr);

    QCheckBox* Master() const { return master_; }
    QCheckBox* Injury() const { return injury_; }
    QCheckBox* Levels() const { return levels_; }
    QLineEdit* LevelEdit() const { return levelEdit_; }
    QCheckBox* Category() const { return category_; }
    QComboBox* Categories() const { return categories_; }
    QGroupBox* Conditions() const { return group_; }

    // Shows the online list's filter in the controls.
    void LoadFilter();
    // What OK does: the filter from the controls goes to the online list.
    void Apply();

private:
    void LevelsEdited();

    std::shared_ptr<COnlineUsers> online_;
    QCheckBox* master_ = nullptr;
    QGroupBox* group_ = nullptr;
    QCheckBox* injury_ = nullptr;
    QCheckBox* levels_ = nullptr;
    QLineEdit* levelEdit_ = nullptr;
    QCheckBox* category_ = nullptr;
    QComboBox* categories_ = nullptr;
    int low_ = -1;
    int high_ = -1;
};

}  // namespace qv
