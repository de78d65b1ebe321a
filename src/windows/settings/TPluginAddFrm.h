#pragma once
// The add/edit dialog of a plug-in: the file (with a browse button that also finds the entry
// function), the function and the name.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qv {

class TPluginAddFrm : public QDialog {
    Q_OBJECT
public:
    explicit TPluginAddFrm(QWidget* parent = nullptr);

    // The initial texts again.
    void Reset();
    QLineEdit* FileEdit() const { return file_; }
    QLineEdit* FunctionEdit() const { return function_; }
    QLineEdit* NameEdit() const { return name_; }
    QPushButton* BrowseButton() const { return browse_; }

    // A file chosen in the open dialog: the field takes it and the function is looked up.
    void FileChosen(const QString& path);

private:
    QLineEdit* file_;
    QLineEdit* function_;
    QLineEdit* name_;
    QPushButton* browse_;
};

}  // namespace qv
