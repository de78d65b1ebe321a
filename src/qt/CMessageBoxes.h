#pragma once
// The one place the program shows message boxes: the Qt side of the core's box sinks
// (core/MessageBoxes.h). Windows ask their questions and show their notices through Ask and
// Open, so a test can answer them through the core (MessageBoxAnswers) and every box looks
// and behaves the same.

#include <string>

#include "core/MessageBoxes.h"

class QWidget;

namespace qv {

class CMessageBoxes {
public:
    // The sink of the error and warning boxes (ShowError, ShowWarning): modal boxes on the main
    // thread, one at a time, repeats dropped (CMessageBoxQueue); posted there from other
    // threads. Without a screen to show them on, the text goes to the error output instead of a
    // box nobody can close.
    static void ShowQueued(const MessageBoxText& box);

    // A window's question or notice, modal, over owner (none: over the whole program): true
    // for Ok / Yes. Goes through the core's question sink, this class's own unless another
    // was installed.
    static bool Ask(QWidget* owner, const MessageBoxText& box);
    // A window's notice that does not hold the caller: opens over owner (modal to that window)
    // and returns at once; name becomes the box's object name.
    static void Open(QWidget* owner, const MessageBoxText& box, const std::string& name);

    // The question sink itself: shows the box with Qt.
    static bool Show(const MessageBoxText& box, const MessageBoxPlace& place);
};

}  // namespace qv
