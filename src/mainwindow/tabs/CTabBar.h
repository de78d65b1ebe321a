#pragma once
// The tab strip above the browsers: 26 pixels high, painted by the program (tabs, scroll
// buttons, new-tab button, tab list button, close buttons), with hints, a lock per tab and the
// tab menu. It is a QTabBar so that keyboard use and assistive technology see a tab list with
// each tab's caption (and, through CTabBarAccessible, the painted buttons by their hints); the
// layout and hit test are CTabLayout's.

#include <QPixmap>
#include <QTabBar>
#include <functional>
#include <vector>

#include "core/CTabLayout.h"
#include "mainwindow/tabs/CTab.h"

class QAction;
class QMenu;

namespace qv {

class CHistoryBox;
class CTabContainer;
class TMyRegistry;
class TQV;
class TWBrowser;
struct BeforeNavigateArgs;
struct FrameReport;

class CTabBar : public QTabBar {
    Q_OBJECT
public:
    static constexpr int kHeight = 26;

    CTabBar(TMyRegistry& settings, TQV& data, CTabContainer& container, QWidget* parent = nullptr);
    ~CTabBar() override;

    // The tool bar's boxes (their lists come from the users file sections).
    void SetBoxes(CHistoryBox* address, CHistoryBox* quick);
    // The menu of a right click and the action whose caption says lock or unlock.
    void SetContextMenu(QMenu* menu, QAction* lockAction);

    // ---- operations ----
    int AddTab(bool closable);
    void Activate(int index);
    // Ctrl+Tab / Ctrl+Shift+Tab: the next or previous tab, round the strip, scrolled into sight.
    void ActivateNeighbour(int step);
    bool CloseTab(int index);
    void NewEmptyTab();
    void CloseActive();
    void CloseAll();
    void CloseInfoTabs();
    // Locks or unlocks the tab the menu was opened on (else the active one).
    void ToggleLock();
    void Navigate(const QString& address);
    // The character box's Enter: the information page of that character.
    void NavigateCharacter(const QString& name);
    // Writes the two boxes' lists back into the users file.
    void SaveLists();
    void SetCaption(int index, const QString& caption);

    TWBrowser* ActiveBrowser() const;
    TWBrowser* GameBrowser() const { return Browser(0); }
    // The active tab's page, for code written against a tab widget.
    QWidget* currentWidget() const;
    QWidget* widget(int index) const;
    TWBrowser* Browser(int index) const;
    int IndexOf(const TWBrowser* browser) const;
    int Count() const { return static_cast<int>(tabs_.size()); }
    int Active() const { return layout_.active; }
    const CTabLayout& Layout() const { return layout_; }
    QString Caption(int index) const;
    bool IsClosable(int index) const;
    bool IsInfoTab(int index) const;
    // The hint the pointer's place would show now.
    const QString& HintText() const { return hint_; }
    QMenu* TabListMenu() const { return listMenu_; }
    CHistoryBox* AddressBox() const { return address_; }
    // The tab shows a character information page (its icon changes).
    void MarkInfoTab(int index);

    // The strip's own painted buttons (CTabLayout::kScrollRight ... kTabList): their hints,
    // where they are now (empty while not shown) and a press as a click does it.
    static QString ButtonHint(int button);
    // What a screen reader says for the button: its hint without the hint's unmatched ")".
    static QString ButtonName(int button);
    QRect ButtonRect(int button) const;
    void PressButton(int button);

    // ---- hooks of the frame ----
    // Every new browser (the frame's page-call handlers).
    std::function<void(TWBrowser&)> OnBrowserCreated;
    std::function<void(const QString&)> OnStatusText;
    std::function<void()> OnDownloadBegin;
    std::function<void()> OnDownloadComplete;
    // The game browser's navigation and page-complete events.
    std::function<void(BeforeNavigateArgs&)> OnGameBeforeNavigate;
    std::function<void(TWBrowser&, FrameReport&)> OnGameDocumentComplete;
    // The active tab changed.
    std::function<void(int)> OnActivated;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Relayout();
    void Measure(int index);
    void FillListMenu();
    void Click(const QPoint& point, bool doubleClick);
    void UpdateHint(int hit, bool closeHotChanged);
    void AttachTabHandlers(TWBrowser& browser);
    void ShowActiveAddress();

    TMyRegistry& settings_;
    TQV& data_;
    CTabContainer& container_;
    CHistoryBox* address_ = nullptr;
    CHistoryBox* quick_ = nullptr;
    QMenu* listMenu_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    QAction* lockAction_ = nullptr;
    QPixmap strip_;
    static constexpr QSize kStripSize{176, 55};  // the pictures' sheet, in device-independent pixels
    void LoadStrip(qreal scale);
    std::vector<CTab> tabs_;
    CTabLayout layout_;
    int closeHot_ = -1;
    int hot_ = -1;
    int lastHint_ = -1;
    int contextTab_ = -1;
    QString hint_;
    bool syncing_ = false;
};

}  // namespace qv
