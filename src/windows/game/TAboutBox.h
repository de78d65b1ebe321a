#pragma once
// "О программе ...": the program's name, version and home page.

#include <QDialog>

namespace qv {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // homeHost: the program's home page host (empty: no link).
    TAboutBox(const QString& homeHost, QWidget* parent = nullptr);
};

}  // namespace qv
