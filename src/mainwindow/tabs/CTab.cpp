/*
 * Supplies the fixed caption a freshly added tab shows.
 */
#include "mainwindow/tabs/CTab.h"

namespace qv {

QString CTab::NewCaption() { return QStringLiteral("Новая вкладка"); }

}  // namespace qv
