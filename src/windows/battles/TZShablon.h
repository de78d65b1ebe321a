#pragma once
// The battle request templates: the list of templates on the left with add, save and delete,
// the chosen template's settings on the right. The controls a battle type has no use for are
// disabled. The templates live in the battleShablons section of the users document.

#include <QDialog>
#include <memory>

#include "battles/CBattleTemplates.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace qv {

class TQV;

class TZShablon : public QDialog {
    Q_OBJECT
public:
    explicit TZShablon(TQV& data, QWidget* parent = nullptr);

    CBattleTemplates& Templates() { return *templates_; }
    QListWidget* List() const { return list_; }
    QLineEdit* Name() const { return name_; }
    QComboBox* Type() const { return type_; }
    QComboBox* Start() const { return start_; }
    QComboBox* TimeOut() const { return timeOut_; }
    QComboBox* OwnLevel() const { return ownLevel_; }
    QLineEdit* OwnCount() const { return ownCount_; }
    QComboBox* OpponentLevel() const { return opponentLevel_; }
    QLineEdit* OpponentCount() const { return opponentCount_; }
    QLineEdit* Comment() const { return comment_; }
    QComboBox* Fighters() const { return fighters_; }
    QCheckBox* Flag(int i) const { return flags_[i]; }

    // The tool buttons. Add and save fail (a message, nothing written) when a count is not a
    // whole number.
    bool AddTemplate();
    bool SaveTemplate();
    void DeleteTemplate();
    void SelectTemplate(int index);

private:
    void TypeChosen(int type);
    bool ReadControls(BattleTemplate& t);
    void Reload(int current);

    TQV& data_;
    std::unique_ptr<CBattleTemplates> templates_;
    QListWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* type_ = nullptr;
    QComboBox* start_ = nullptr;
    QComboBox* timeOut_ = nullptr;
    QComboBox* ownLevel_ = nullptr;
    QLineEdit* ownCount_ = nullptr;
    QComboBox* opponentLevel_ = nullptr;
    QLineEdit* opponentCount_ = nullptr;
    QLineEdit* comment_ = nullptr;
    QComboBox* fighters_ = nullptr;
    QCheckBox* flags_[4] = {};
};

}  // namespace qv
