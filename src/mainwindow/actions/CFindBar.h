#pragma once
// The find bar: searches the text of the active browser's page, forwards and backwards; the
// engine's own stand-in for the browser's find dialog.

#include <QToolBar>
#include <functional>

class QLabel;
class QLineEdit;
namespace qv {

class TWBrowser;

class CFindBar : public QToolBar {
    Q_OBJECT
public:
    // browser: which browser to search (asked at each search, so it follows the active tab).
    CFindBar(QWidget* parent, std::function<TWBrowser*()> browser);

    // Shows the bar with the input focused and its text selected.
    void Open();
    void Search(bool backwards);
    QLineEdit* Input() const { return input_; }
    QLabel* Result() const { return result_; }

private:
    std::function<TWBrowser*()> browser_;
    QLineEdit* input_ = nullptr;
    QLabel* result_ = nullptr;
};

}  // namespace qv
