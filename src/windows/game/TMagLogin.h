#pragma once
// The cast dialog: the target of a spell (or of a whole cast set) and, for spells that take
// one, a second parameter. What "Использовать" does is set by whoever prepares the dialog.

#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qv {

class TMagLogin : public QDialog {
    Q_OBJECT
public:
    explicit TMagLogin(QWidget* parent = nullptr);

    // Title text; the target panel; the "Парам" row and its label text.
    void Prepare(const QString& title, bool showTarget, bool showParam, const QString& paramLabel);
    // The target box's list and text.
    void SetTargets(const QStringList& names, const QString& current);
    void SetTarget(const QString& text);
    QString Target() const;
    QString Param() const;
    // Shows the dialog in front with the keyboard on it: in the target box when it asks for a
    // target, else on "Использовать".
    void Present();
    // Runs when "Использовать" is pressed.
    std::function<void()> onUse;

    QLabel* TitleLabel() const { return title_; }
    QWidget* TargetPanel() const { return panel_; }
    QLabel* ParamLabel() const { return paramLabel_; }
    QLineEdit* ParamEdit() const { return param_; }
    QComboBox* TargetBox() const { return target_; }
    QPushButton* UseButton() const { return use_; }

private:
    QLabel* title_ = nullptr;
    QWidget* panel_ = nullptr;
    QComboBox* target_ = nullptr;
    QLabel* paramLabel_ = nullptr;
    QLineEdit* param_ = nullptr;
    QPushButton* use_ = nullptr;
};

}  // namespace qv
