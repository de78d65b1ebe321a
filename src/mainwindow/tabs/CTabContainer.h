#pragma once
// The panel below the tab strip: one browser per tab, only the active one shown.

#include <QStackedWidget>

namespace qv {

class TMyRegistry;
class TWBrowser;

class CTabContainer : public QStackedWidget {
    Q_OBJECT
public:
    // settings: the options every tab's browser follows.
    explicit CTabContainer(TMyRegistry& settings, QWidget* parent = nullptr);

    // A new hidden browser at the end (index = the new tab's index).
    TWBrowser* AddBrowser();
    TWBrowser* Browser(int index) const;
    int IndexOf(TWBrowser* browser) const;
    // Removes and frees the browser of tab index.
    void RemoveBrowser(int index);
    void ShowBrowser(int index);

private:
    TMyRegistry& settings_;
};

}  // namespace qv
