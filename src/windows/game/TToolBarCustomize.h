#pragma once
// "Настройка панели инструментов": moves actions between the commands of a category and the
// action tool bar, with separators, and applies the new order to the tool bar on OK. The
// categories come in the order of the main menu; the help menu "?" is shown as "Справка".

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>

class QAction;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QToolBar;

namespace qv {

class TToolBarCustomize : public QDialog {
    Q_OBJECT
public:
    explicit TToolBarCustomize(QWidget* parent = nullptr);

    // The actions to choose from (with their "category" property) and the bar to edit.
    // menuOrder: the main menu's captions; categories follow it, others come after in the
    // order of the actions.
    void SetActions(const QList<QAction*>& actions, QToolBar* bar, const QStringList& menuOrder = {});
    // The commands, also for tests.
    void ShowCategory(const QString& category);
    void AddSelected();
    void RemoveSelected();
    void AddSeparator();
    void Move(int delta);
    // Writes the right-hand list into the tool bar.
    void Apply();

    QComboBox* Categories() const { return categories_; }
    QListWidget* Available() const { return available_; }
    QListWidget* OnBar() const { return onBar_; }

private:
    QListWidgetItem* ItemFor(QAction* action) const;

    QList<QAction*> actions_;
    QPointer<QToolBar> bar_;
    QComboBox* categories_ = nullptr;
    QListWidget* available_ = nullptr;
    QListWidget* onBar_ = nullptr;
};

}  // namespace qv
