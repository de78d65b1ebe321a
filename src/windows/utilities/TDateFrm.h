#pragma once
// The date form of the notebook: the nine date and time patterns, each shown as an example
// with the current time; the chosen one is inserted into the note.

#include <QDialog>
#include <ctime>
#include <string>

class QListWidget;

namespace qv {

class TDateFrm : public QDialog {
    Q_OBJECT
public:
    explicit TDateFrm(std::time_t now, QWidget* parent = nullptr);

    QListWidget* List() const { return list_; }
    // The chosen pattern ("" when none is chosen).
    std::string Pattern() const;
    // The example text of the chosen pattern at the form's time.
    QString Text() const;

private:
    std::time_t now_;
    QListWidget* list_ = nullptr;
};

}  // namespace qv
