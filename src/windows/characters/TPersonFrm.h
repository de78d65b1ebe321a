#pragma once
// The tracked characters window: sections in a tree on the left, the characters of the selected
// section on the right, the refresh period, a progress bar and the status texts of the refresh
// cycle. It owns the tracked list and its refresh (which starts when the window is made) and the
// side panel that shows the same list in the frame's stack panel.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

#include "model/CBKUsers.h"
#include "model/ITrackedView.h"
#include "windows/characters/CUsersStack.h"

class QAction;
class QLineEdit;
class QProgressBar;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

class CTrackedRefresh;
class IFrame;
class TMyRegistry;
class TQV;
class TimerFactory;

class TPersonFrm : public QWidget, public ITrackedView {
    Q_OBJECT
public:
    // withPanel: make the side panel and hand it to the frame's stack panel.
    TPersonFrm(TMyRegistry& settings, TQV& data, IFrame& frame, TimerFactory& timers,
               bool withPanel = true, QWidget* parent = nullptr);
    ~TPersonFrm() override;

    CBKUsers& Users() { return users_; }
    CTrackedRefresh& Refresh() { return *refresh_; }
    CUsersStack* Panel() const { return panel_; }
    QTreeWidget* Sections() const { return tree_; }
    QTreeWidget* List() const { return list_; }
    QLineEdit* PeriodEdit() const { return period_; }
    QProgressBar* Progress() const { return progress_; }
    QString Status() const;

    // The selected section (-1: the root, all characters).
    int Section() const { return section_; }
    void SelectSection(int section);
    // The record index of the selected row, or -1.
    int SelectedCharacter() const;

    // Section commands without their input boxes (the menus ask first).
    void AddSection(const QString& title);
    bool RenameSection(int section, const QString& title);
    void DeleteSection(int section);
    // Character commands without their dialogs: the dialog's record in, the list changed.
    int AddCharacter(const CBKUser& edited);
    void ApplyEdit(int index, const CBKUser& edited);
    void DeleteCharacter(int index);
    // Writes the list into the users document.
    void Save();

    // ---- ITrackedView ----
    void SetStatus(const std::string& text) override;
    void ShowProgress(int maximum) override;
    void SetProgress(int position) override;
    void HideProgress() override;
    void RowChanged(int index) override;
    void RenderList() override;
    void RenderPanel() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* BuildSectionSide();
    QWidget* BuildCharacterSide();
    void FillTree();
    void FillRow(QTreeWidgetItem& row, int index);
    void AskCreateSection();
    void AskRenameSection();
    void AskDeleteSection();
    void AskCreateCharacter();
    void AskEditCharacter();
    void OpenCharacter(int index);
    void SectionMenu(const QPoint& at);
    void CharacterMenu(const QPoint& at);
    void PeriodEdited(const QString& text);

    TMyRegistry& settings_;
    TQV& data_;
    IFrame& frame_;
    CBKUsers users_;
    std::unique_ptr<CTrackedRefresh> refresh_;
    QPointer<CUsersStack> panel_;  // lives in the frame's stack panel
    QTreeWidget* tree_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLineEdit* period_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QAction* progressAction_ = nullptr;  // a tool bar shows its widgets through their actions
    QStatusBar* status_ = nullptr;
    int section_ = -1;
    bool writingPeriod_ = false;
};

}  // namespace qv
