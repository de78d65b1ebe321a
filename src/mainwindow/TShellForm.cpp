/*
 * A hidden top-level window named and captioned by className.
 */
#include "mainwindow/TShellForm.h"

namespace qv {

TShellForm::TShellForm(const QString& className, QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(className);
    setWindowTitle(className);
    setVisible(false);
}

}  // namespace qv
