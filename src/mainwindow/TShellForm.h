#pragma once
// A window of the program that has no content of its own yet: created in its place of the
// start order, hidden, and shown on demand with its class name as the caption.

#include <QWidget>

namespace qv {

class TShellForm : public QWidget {
    Q_OBJECT
public:
    TShellForm(const QString& className, QWidget* owner);
};

}  // namespace qv
