#pragma once
// The panel below the tab strip: one browser per tab, only the active one shown.

#include <QStackedWidget>

namespace qv {

class TWBrowser;

class CTabContainer : public QStackedWidget {
    Q_OBJECT
public:
    explicit CTabContainer(QWidget* parent = nullptr);

    // A new hidden browser at the end (index = the new tab's index).
    TWBrowser* AddBrowser();
    TWBrowser* Browser(int index) const;
    int IndexOf(TWBrowser* browser) const;
    // Removes and frees the browser of tab index.
    void RemoveBrowser(int index);
    void ShowBrowser(int index);
};

}  // namespace qv
