#pragma once
// The side panel of tracked characters: the page "personages.htm" of the page library in a
// browser of its own. The panel hands the page the list ("users = {...};UpdateSortView();")
// when the page has loaded and whenever the owner re-renders it; the page calls back to select
// a character (OnPrivate), to refresh one (UpdateUserInfo) and to ask for the list again
// (QVReloadUsers). The page and its browser are made when the panel is first shown: a panel
// nobody opens costs no renderer.

#include <QWidget>
#include <functional>
#include <string>

namespace qv {

class TMyRegistry;

class CBKUsers;
class TWBrowser;

class CUsersStack : public QWidget {
    Q_OBJECT
public:
    CUsersStack(TMyRegistry& settings, const CBKUsers& users, QWidget* parent = nullptr);

    // Runs the list script in the page (after the page has loaded; before, it runs then).
    void Render();
    bool PageReady() const { return ready_; }
    // The page's browser, made now if the panel has not been shown yet.
    TWBrowser& Browser();
    bool HasBrowser() const { return browser_ != nullptr; }

    // The page's calls (logins are Windows-1251).
    std::function<void(const std::string& login)> OnSelect;
    std::function<void(const std::string& login)> OnRefresh;

    // The page's address.
    static QString PageAddress();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MakeBrowser();

    TMyRegistry& settings_;
    const CBKUsers& users_;
    TWBrowser* browser_ = nullptr;
    bool ready_ = false;
};

}  // namespace qv
