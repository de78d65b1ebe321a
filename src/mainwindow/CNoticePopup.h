#pragma once
// The notice pop-up's former name, kept for the code that still includes it.

#include "mainwindow/panels/TreminderFrm.h"

namespace qv {

using CNoticePopup = TreminderFrm;

}  // namespace qv
