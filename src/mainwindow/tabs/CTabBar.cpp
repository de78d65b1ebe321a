/*
 * Runs the browser tab strip. It keeps several sequences in step at each index: the CTab list
 * (caption and browser), the layout's slots (width, lock and info flags), QTabBar's own tabs and
 * the container's browsers. Operations change tabs_ and layout_ first, then mirror the change into
 * QTabBar under syncing_, so the currentChanged handler does not call Activate a second time.
 * Measure and Relayout then recompute widths, refill the tab list menu and repaint. Mouse and
 * tooltip handling go through layout_.HitTest, which returns a tab index (0 and up) or a negative
 * button code. The address and character boxes send their text to Navigate.
 */
#include "mainwindow/tabs/CTabBar.h"

#include <QAccessible>
#include <algorithm>
#include <cmath>
#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QImageReader>
#include <QPainter>
#include <QtMath>
#include <QToolTip>

#include "browser/TWBrowser.h"
#include "core/CHistoryStore.h"
#include "core/CResource.h"
#include "core/Cp1251.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/tabs/CHistoryBox.h"
#include "mainwindow/tabs/CTabBarAccessible.h"
#include "mainwindow/tabs/CTabContainer.h"
#include "mainwindow/tabs/CTabHandlers.h"
#include "mainwindow/tabs/CTabPainter.h"
#include "mainwindow/tabs/CTabRules.h"

namespace qv {

namespace {

// CharacterAddress works on Windows-1251 text: the name goes in converted from Qt's UTF-16 through
// UTF-8, and the address comes back the same way.
std::string To1251(const QString& s) { return Cp1251::FromUtf8(s.toUtf8().toStdString()); }
QString From1251(const std::string& s) { return QString::fromUtf8(Cp1251::ToUtf8(s).c_str()); }

}  // namespace

CTabBar::CTabBar(TMyRegistry& settings, TQV& data, CTabContainer& container, QWidget* parent)
    : QTabBar(parent), settings_(settings), data_(data), container_(container) {
    setObjectName(QStringLiteral("TabBar"));
    // Screen readers get the painted buttons too, not only the tabs.
    static const bool accessible = (QAccessible::installFactory(&CTabBarAccessible::Factory), true);
    (void)accessible;
    setAccessibleName(QStringLiteral("Вкладки"));
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideRight);
    setMouseTracking(true);
    setFixedHeight(kHeight);
    // Starts with the 100 % bitmap; paintEvent loads again whenever the painter's scale differs
    // from the strip's.
    LoadStrip(1.0);
    listMenu_ = new QMenu(this);
    listMenu_->setObjectName(QStringLiteral("TabListMenu"));
    listMenu_->setTitle(QStringLiteral("Список вкладок"));
    // Keys and assistive technology change the current tab through the QTabBar side.
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        // syncing_ is set while this class itself drives QTabBar, so only outside changes reach
        // Activate.
        if (!syncing_) Activate(index);
    });
}

CTabBar::~CTabBar() = default;

void CTabBar::SetBoxes(CHistoryBox* address, CHistoryBox* quick) {
    address_ = address;
    quick_ = quick;
    if (address_) {
        // Each box reads its own list from the user document. Enter in the address box first moves
        // focus into the active browser, then navigates.
        address_->Load(CHistoryStore(data_.usersDocument, CHistoryStore::List::Addresses));
        connect(address_, &CHistoryBox::Entered, this, [this](const QString& text) {
            if (TWBrowser* b = ActiveBrowser()) b->FocusBrowser();
            Navigate(text);
        });
    }
    if (quick_) {
        quick_->Load(CHistoryStore(data_.usersDocument, CHistoryStore::List::CharacterNames));
        connect(quick_, &CHistoryBox::Entered, this, &CTabBar::NavigateCharacter);
    }
}

void CTabBar::SetContextMenu(QMenu* menu, QAction* lockAction) {
    contextMenu_ = menu;
    lockAction_ = lockAction;
}

QSize CTabBar::sizeHint() const { return QSize(400, kHeight); }
QSize CTabBar::minimumSizeHint() const { return QSize(0, kHeight); }

QSize CTabBar::tabSizeHint(int index) const {
    // An index outside the strip gets zero width. A valid one takes the width Measure stored in
    // its slot, so QTabBar's geometry follows the custom layout.
    if (index < 0 || index >= Count()) return QSize(0, kHeight);
    return QSize(layout_.tabs[static_cast<size_t>(index)].width, kHeight);
}

// ---- operations ---------------------------------------------------------------------------

int CTabBar::AddTab(bool closable) {
    // The CTab and slot are pushed before QTabBar's addTab, which runs under syncing_: adding to
    // an empty bar makes QTabBar emit currentChanged, and that must not reach Activate.
    TWBrowser* browser = container_.AddBrowser();
    tabs_.emplace_back(browser, CTab::NewCaption());
    CTabLayout::Slot slot;
    slot.closable = closable;
    layout_.tabs.push_back(slot);
    const int index = Count() - 1;
    syncing_ = true;
    addTab(CTab::NewCaption());
    syncing_ = false;
    if (OnBrowserCreated) OnBrowserCreated(*browser);
    AttachTabHandlers(*browser);
    // Measure sizes only the new slot from its caption; Relayout then places every tab.
    Measure(index);
    Relayout();
    return index;
}

void CTabBar::Activate(int index) {
    // Returns on an invalid index or the already active one, so the address box and OnActivated
    // are not touched twice.
    if (!layout_.Valid(index) || index == layout_.active) return;
    layout_.active = index;
    container_.ShowBrowser(index);
    syncing_ = true;
    setCurrentIndex(index);
    syncing_ = false;
    ShowActiveAddress();
    update();
    if (OnActivated) OnActivated(index);
}

void CTabBar::ActivateNeighbour(int step) {
    const int index = layout_.Neighbour(step);
    if (index < 0 || index == layout_.active) return;
    if (index > 0) {
        // As a pick from the tab list: a tab scrolled out of the strip comes into sight.
        const int before = layout_.active;
        layout_.Pick(index, width());
        // Pick also marks the tab active; without putting back the old value, Activate would see
        // index == active and return without showing the browser.
        layout_.active = before;
    }
    Activate(index);
    Relayout();
}

bool CTabBar::CloseTab(int index) {
    const int before = layout_.active;
    // layout_.Close decides whether the tab may go and which tab becomes active. Only on success
    // are the CTab, the browser and QTabBar's tab removed at that same index.
    if (!layout_.Close(index)) return false;
    tabs_.erase(tabs_.begin() + index);
    container_.RemoveBrowser(index);
    syncing_ = true;
    removeTab(index);
    setCurrentIndex(layout_.active);
    syncing_ = false;
    // After the removal, a close-button hover index past the end is cleared to -1.
    if (closeHot_ >= Count()) closeHot_ = -1;
    container_.ShowBrowser(layout_.active);
    ShowActiveAddress();
    Relayout();
    // OnActivated fires only when the active index differs from the one before the close.
    if (OnActivated && before != layout_.active) OnActivated(layout_.active);
    return true;
}

void CTabBar::NewEmptyTab() {
    const int index = AddTab(true);
    Browser(index)->Navigate(QStringLiteral("about:blank"));
    Activate(index);
}

void CTabBar::CloseActive() {
    // Tab 0 is never closed this way; with it active, nothing happens.
    if (layout_.active > 0) CloseTab(layout_.active);
}

void CTabBar::CloseAll() {
    setUpdatesEnabled(false);
    // Going down from the last tab keeps the indexes still to be visited valid as tabs are erased.
    // Tab 0 stays, and painting waits until every close is done.
    for (int i = Count() - 1; i >= 1; --i) CloseTab(i);
    setUpdatesEnabled(true);
}

void CTabBar::CloseInfoTabs() {
    setUpdatesEnabled(false);
    for (int i = Count() - 1; i >= 1; --i)
        if (layout_.tabs[static_cast<size_t>(i)].infoTab) CloseTab(i);
    setUpdatesEnabled(true);
}

void CTabBar::ToggleLock() {
    // contextTab_ holds the tab last right-clicked above 0, else the active tab is toggled. The
    // range check keeps a stale contextTab_ from reaching past the end.
    const int index = contextTab_ > 0 ? contextTab_ : layout_.active;
    if (index <= 0 || index >= Count()) return;
    bool& closable = layout_.tabs[static_cast<size_t>(index)].closable;
    closable = !closable;
    update();
}

void CTabBar::Navigate(const QString& address) {
    TWBrowser* browser = nullptr;
    int index = layout_.active;
    // With TabNew == 1 each address gets a fresh closable tab, otherwise it loads in the active
    // one. TabActivate == 1 brings the target tab to the front. The address goes on top of the
    // history even when no browser is there to load it.
    if (settings_.TabNew == 1) {
        index = AddTab(true);
        browser = Browser(index);
    } else {
        browser = ActiveBrowser();
    }
    if (address_) address_->PutOnTop(address);
    if (settings_.TabActivate == 1) Activate(index);
    if (!browser) return;
    if (browser != GameBrowser())
        browser->Navigate(address);
    else
        // The game is never navigated away: the address opens as a new window, so a new tab.
        browser->Navigate(address, QStringLiteral("_BLANK"));
}

void CTabBar::NavigateCharacter(const QString& name) {
    if (quick_) quick_->PutOnTop(name);
    if (TWBrowser* b = ActiveBrowser()) b->FocusBrowser();
    // The address is built from a random city host and the name, then handled like a typed
    // address.
    Navigate(From1251(CTabRules::CharacterAddress(data_.RandomCityHost(), To1251(name))));
}

void CTabBar::SaveLists() {
    // Each list is written back to the same user-document place SetBoxes loaded it from.
    CHistoryStore addresses(data_.usersDocument, CHistoryStore::List::Addresses);
    CHistoryStore names(data_.usersDocument, CHistoryStore::List::CharacterNames);
    if (address_) address_->Save(addresses);
    if (quick_) quick_->Save(names);
}

void CTabBar::SetCaption(int index, const QString& caption) {
    if (!layout_.Valid(index)) return;
    CTab& tab = tabs_[static_cast<size_t>(index)];
    // An unchanged non-empty caption returns at once. An empty one keeps the old caption but still
    // re-measures and lays out again.
    if (!caption.isEmpty() && caption == tab.Caption()) return;
    if (!caption.isEmpty()) tab.SetCaption(caption);
    syncing_ = true;
    setTabText(index, tab.Caption());
    syncing_ = false;
    Measure(index);
    Relayout();
}

TWBrowser* CTabBar::ActiveBrowser() const { return Browser(layout_.active); }
QWidget* CTabBar::currentWidget() const { return ActiveBrowser(); }
QWidget* CTabBar::widget(int index) const { return Browser(index); }
TWBrowser* CTabBar::Browser(int index) const {
    // Null for any invalid index, so ActiveBrowser is null whenever layout_.active is not a valid
    // tab.
    return layout_.Valid(index) ? tabs_[static_cast<size_t>(index)].Browser() : nullptr;
}

int CTabBar::IndexOf(const TWBrowser* browser) const {
    // A linear search through the tabs; -1 when no tab holds the browser.
    for (int i = 0; i < Count(); ++i)
        if (tabs_[static_cast<size_t>(i)].Browser() == browser) return i;
    return -1;
}

QString CTabBar::Caption(int index) const {
    return layout_.Valid(index) ? tabs_[static_cast<size_t>(index)].Caption() : QString();
}
bool CTabBar::IsClosable(int index) const { return layout_.Valid(index) && layout_.tabs[static_cast<size_t>(index)].closable; }
bool CTabBar::IsInfoTab(int index) const { return layout_.Valid(index) && layout_.tabs[static_cast<size_t>(index)].infoTab; }

void CTabBar::ShowActiveAddress() {
    // ShowText keeps the raw address behind the readable one, so Enter on the unedited field loads
    // the same address.
    if (TWBrowser* b = ActiveBrowser(); b && address_) address_->ShowText(b->LocationAddress());
}

// ---- layout -------------------------------------------------------------------------------

void CTabBar::Measure(int index) {
    const QFontMetricsF fm(CTabPainter::CaptionFont());
    // Measured in the painter's caption font, so the measured width fits the drawn text;
    // CTabLayout::Measure turns that advance into the slot's width.
    CTabLayout::Measure(layout_.tabs[static_cast<size_t>(index)], fm.horizontalAdvance(Caption(index)));
}

void CTabBar::Relayout() {
    layout_.Layout(width());
    FillListMenu();
    updateGeometry();
    update();
}

void CTabBar::FillListMenu() {
    // The menu has one action per tab from index 1, so tab 0 is never listed. Extra actions are
    // deleted and missing ones created, which lets actions be reused as tabs come and go.
    const int n = Count() - 1;
    QList<QAction*> items = listMenu_->actions();
    while (items.size() > n) delete items.takeLast();
    while (items.size() < n) {
        QAction* a = listMenu_->addAction(QString());
        a->setCheckable(true);
        items.append(a);
        connect(a, &QAction::triggered, this, [this, a] {
            // The index is read from data() when the action fires and checked again, since tabs
            // may have closed since the menu was filled.
            const int i = a->data().toInt();
            if (!layout_.Valid(i)) return;
            // Pick scrolls and marks the tab active; Activate then shows its browser.
            const int before = layout_.active;
            layout_.Pick(i, width());
            layout_.active = before;
            Activate(i);
            Relayout();
        });
    }
    // Texts, checks and indexes are refreshed only when the layout shows the list button.
    if (!layout_.ShowsTabList()) return;
    for (int i = 1; i <= n; ++i) {
        QAction* a = items[i - 1];
        a->setText(Caption(i));
        a->setChecked(i == layout_.active);
        a->setData(i);
    }
}

void CTabBar::resizeEvent(QResizeEvent* event) {
    QTabBar::resizeEvent(event);
    // Layout depends on width(), so a new size needs a full relayout.
    Relayout();
}

// ---- mouse --------------------------------------------------------------------------------

void CTabBar::Click(const QPoint& point, bool doubleClick) {
    const CTabLayout::HitResult hit = layout_.HitTest(point.x(), point.y(), width());
    // A result of 0 or more is a tab. A hit on its close button closes it. A double click closes a
    // closable tab above 0, otherwise the tab is activated. Negative results are the strip's own
    // buttons.
    if (hit.result >= 0) {
        if (hit.onClose) {
            CloseTab(hit.result);
            return;
        }
        if (doubleClick && hit.result > 0 && IsClosable(hit.result))
            CloseTab(hit.result);
        else
            Activate(hit.result);
        return;
    }
    switch (hit.result) {
    case CTabLayout::kScrollRight:
        ++layout_.first;
        Relayout();
        break;
    case CTabLayout::kScrollLeft:
        if (layout_.first > 0) --layout_.first;
        Relayout();
        break;
    case CTabLayout::kNewTab:
        NewEmptyTab();
        break;
    case CTabLayout::kTabList:
        FillListMenu();
        // The list opens 20 pixels below the click point.
        listMenu_->popup(mapToGlobal(point + QPoint(0, 20)));
        break;
    default:
        break;
    }
}

void CTabBar::mousePressEvent(QMouseEvent* event) {
    // Acting on the press and accepting the release keeps QTabBar's own click handling from
    // running.
    if (event->button() == Qt::LeftButton) Click(event->position().toPoint(), false);
    event->accept();
}

void CTabBar::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void CTabBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The first press of a double click on a close button already closed that tab; the
        // second must not close the tab that moved under the pointer.
        const CTabLayout::HitResult hit = layout_.HitTest(event->position().toPoint().x(),
                                                         event->position().toPoint().y(), width());
        // Only the second click of a double click on the tab already active goes on, as a double
        // click that closes it when it is closable.
        if (hit.result >= 0 && hit.result == layout_.active) Click(event->position().toPoint(), true);
    }
    event->accept();
}

void CTabBar::mouseMoveEvent(QMouseEvent* event) {
    const CTabLayout::HitResult hit = layout_.HitTest(event->position().toPoint().x(),
                                                     event->position().toPoint().y(), width());
    // closeHot_ is the tab whose close button is under the pointer (-1 for none). A change there
    // rebuilds the hint even when the hit tab is the same.
    const int closeHot = hit.onClose ? hit.result : -1;
    const bool closeChanged = closeHot != closeHot_;
    closeHot_ = closeHot;
    hot_ = hit.result;
    UpdateHint(hit.result, closeChanged);
}

void CTabBar::UpdateHint(int hit, bool closeHotChanged) {
    // The hint is rebuilt only on a new hit or close hover, so moving within one tab does not
    // refresh the tooltip on every event.
    if (hit == lastHint_ && !closeHotChanged) return;
    lastHint_ = hit;
    switch (hit) {
    case CTabLayout::kNothing: hint_.clear(); break;
    case CTabLayout::kScrollRight:
    case CTabLayout::kScrollLeft:
    case CTabLayout::kNewTab:
    case CTabLayout::kTabList: hint_ = ButtonHint(hit); break;
    default:
        if (closeHot_ == hit)
            hint_ = QStringLiteral("Закрыть вкладку.");
        else
            hint_ = Caption(hit) + QStringLiteral("\r\nUrl: ") + (Browser(hit) ? Browser(hit)->LocationAddress() : QString());
        break;
    }
    QString shown = hint_;
    // The hint is kept with \r\n and shown with \n. It is re-shown only when a tooltip is already
    // up, so the text changes in place without opening a new one.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (isVisible() && QToolTip::isVisible()) QToolTip::showText(QCursor::pos(), shown, this);
    update();
}

QString CTabBar::ButtonHint(int button) {
    switch (button) {
    case CTabLayout::kScrollRight: return QStringLiteral("Сдвинуть вправо)");
    case CTabLayout::kScrollLeft: return QStringLiteral("Сдвинуть влево)");
    case CTabLayout::kNewTab: return QStringLiteral("Добавить пустую вкладку");
    case CTabLayout::kTabList: return QStringLiteral("Список вкладок");
    default: return {};
    }
}

QString CTabBar::ButtonName(int button) {
    QString name = ButtonHint(button);
    // The name is the hint minus a closing parenthesis that has no opening one; for example
    // "Сдвинуть влево)" gives "Сдвинуть влево".
    if (name.endsWith(QLatin1Char(')')) && !name.contains(QLatin1Char('('))) name.chop(1);
    return name;
}

QRect CTabBar::ButtonRect(int button) const {
    // Read off the hit test, so that the place always agrees with what a click there does.
    int first = -1, last = -1;
    // Scans each column at mid-height; the rectangle runs from the first to the last column
    // hitting the button. With no hit it is empty, and PressButton then does nothing.
    for (int x = 0; x < width(); ++x)
        if (layout_.HitTest(x, kHeight / 2, width()).result == button) {
            if (first < 0) first = x;
            last = x;
        }
    return first < 0 ? QRect() : QRect(first, 0, last - first + 1, kHeight);
}

void CTabBar::PressButton(int button) {
    const QRect r = ButtonRect(button);
    if (!r.isEmpty()) Click(r.center(), false);
}

void CTabBar::leaveEvent(QEvent* event) {
    QTabBar::leaveEvent(event);
    hint_.clear();
    QToolTip::hideText();
    // Repaints only when a hover mark was set. lastHint_ is reset so that the next entry rebuilds
    // the hint.
    if (hot_ != -1 || closeHot_ != -1) {
        hot_ = -1;
        lastHint_ = -1;
        closeHot_ = -1;
        update();
    }
}

bool CTabBar::event(QEvent* event) {
    // Tooltips come from hint_, which UpdateHint keeps, and not from per-tab tooltips; returning
    // true keeps the base class from showing its own.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QString shown = hint_;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (shown.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), shown, this);
        return true;
    }
    return QTabBar::event(event);
}

void CTabBar::contextMenuEvent(QContextMenuEvent* event) {
    // The lock action is enabled only for a tab above 0, and its text offers the opposite of the
    // tab's current state. contextTab_ remains set for ToggleLock.
    contextTab_ = -1;
    if (lockAction_) lockAction_->setEnabled(false);
    const CTabLayout::HitResult hit = layout_.HitTest(event->pos().x(), event->pos().y(), width());
    if (hit.result > 0) {
        contextTab_ = hit.result;
        if (lockAction_) {
            lockAction_->setEnabled(true);
            lockAction_->setText(IsClosable(hit.result) ? QStringLiteral("Блокировать вкладку")
                                                        : QStringLiteral("Разблокировать вкладку"));
        }
    }
    if (contextMenu_) contextMenu_->popup(event->globalPos());
    event->accept();
}

void CTabBar::LoadStrip(qreal scale) {
    // On a scaled screen the pictures are drawn from their shapes at the screen's own size;
    // the bitmap serves 100 % (and stands in when the shapes cannot be read).
    if (scale > 1.0) {
        if (auto svg = Resources().FilePath("pictures/tabbar.svg")) {
            QImageReader reader(QString::fromStdString(*svg));
            // The strip is rendered at its size times the scale, rounded up. With the ratio set,
            // it paints at the logical size; at 1.5 each side is 1.5 times larger.
            reader.setScaledSize(QSize(qCeil(kStripSize.width() * scale), qCeil(kStripSize.height() * scale)));
            QImage image = reader.read();
            if (!image.isNull()) {
                image.setDevicePixelRatio(scale);
                strip_ = QPixmap::fromImage(image);
                return;
            }
        }
    }
    // Also the path for a scale of 1.0 or below, and for an SVG that is missing or unreadable.
    if (auto png = Resources().Png("tabbar.png")) strip_.loadFromData(QByteArray::fromStdString(*png), "PNG");
}

void CTabBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The scale the painter draws at (the screen's, or that of a larger picture the strip is
    // rendered into), not the widget's own.
    const qreal scale = std::max<qreal>(std::abs(p.deviceTransform().m11()), p.device()->devicePixelRatioF());
    // Loads again only when the strip's ratio differs from max(scale, 1). On a 2x screen the first
    // paint loads the SVG at 2x, after which the ratios match and later paints reuse it.
    if (!qFuzzyCompare(strip_.devicePixelRatio(), std::max<qreal>(scale, 1.0))) LoadStrip(scale);
    CTabPainter painter(strip_, layout_, width(), height());
    std::vector<QString> captions;
    for (int i = 0; i < Count(); ++i) captions.push_back(Caption(i));
    // hot_ and closeHot_, kept by mouse moves, let the painter mark the hovered tab and close
    // button.
    painter.Paint(p, captions, hot_, closeHot_);
}

// ---- the tabs' browsers -------------------------------------------------------------------

void CTabBar::AttachTabHandlers(TWBrowser& browser) { CTabHandlers::Attach(*this, browser, settings_, data_); }

void CTabBar::MarkInfoTab(int index) {
    // Tab 0 is never marked, and a tab already marked returns without a repaint. Marked tabs are
    // the ones CloseInfoTabs removes.
    if (index <= 0 || !layout_.Valid(index) || layout_.tabs[static_cast<size_t>(index)].infoTab) return;
    layout_.tabs[static_cast<size_t>(index)].infoTab = true;
    update();
}

}  // namespace qv
