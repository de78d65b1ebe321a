#pragma once
// The dialogs a page's script asks for (alert, confirm, prompt), in the client's own words: the
// page's text under a Russian title with "ОК" and "Отмена", not the engine's English boxes
// titled with the page's address.

#include <QString>

class QWidget;

namespace qv {

class CPageDialog {
public:
    enum class Kind { Alert, Confirm, Prompt };

    // The window title of each kind.
    static QString Title(Kind kind);
    // Shows the dialog over parent and waits for the answer. Prompt: *answer gets the text
    // (starting from defaultValue); the result is false when the player cancelled.
    static bool Ask(QWidget* parent, Kind kind, const QString& text, const QString& defaultValue = {},
                    QString* answer = nullptr);
};

}  // namespace qv
