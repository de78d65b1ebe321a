/*
 * Provides a pop-up list of links beside its parent: a caption and a gradient painted by the
 * frame, over a tree filled either from XML (folders and links) or from a forum list. Clicking an
 * item that holds an address passes that address to OnOpen. While shown, a timer calls Check every
 * kCheckMs. Check looks at left presses noted by an application-wide event filter, and the first
 * press after ShowAt only arms the panel. A later press with the cursor outside the panel hides
 * it.
 */
#include "mainwindow/panels/TPanelEx.h"

#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidget>
#include <cstring>

#include "core/Timer.h"
#include "qt/CQtMainThreadPoster.h"

namespace qv {

namespace {
constexpr int kAddressRole = Qt::UserRole + 1;
QString U(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// The panel starts hidden; ShowAt sets its real position and height.
TPanelEx::TPanelEx(const QString& caption, QWidget* parent, TimerFactory* timers) : QFrame(parent), caption_(caption) {
    setObjectName(QStringLiteral("TPanelEx"));
    setAccessibleName(caption);
    setGeometry(4, 0, 300, 400);
    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    tree_->setAccessibleName(caption);
    tree_->setFrameShape(QFrame::NoFrame);
    // The panel paints its own light gradient, so its text keeps its own dark colours whatever the
    // desktop's palette (white text of a dark theme would vanish on it).
    tree_->setStyleSheet(QStringLiteral(
        "QTreeWidget{background:transparent;color:black;} QTreeWidget::item:hover{color:#0066CC;}"));
    tree_->setMouseTracking(true);
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Clicking a folder toggles it open or closed. Folders store no address, so OnOpen is not
        // called for them.
        if (item->childCount() > 0) item->setExpanded(!item->isExpanded());
        const QString address = item->data(0, kAddressRole).toString();
        if (!address.isEmpty() && OnOpen) OnOpen(address);
    });
    // Without a factory of its own, the timer comes from the main-thread poster.
    TimerFactory& factory = timers ? *timers : static_cast<TimerFactory&>(CQtMainThreadPoster::Instance());
    timer_ = factory.CreateTimer();
    timer_->SetCallback([this] { Check(); });
    // The filter is installed on the application, so presses in any widget, including those
    // outside the panel, are noted; the destructor removes it.
    qApp->installEventFilter(this);
    hide();
}

TPanelEx::~TPanelEx() { qApp->removeEventFilter(this); }

bool TPanelEx::eventFilter(QObject* watched, QEvent* event) {
    // Only left presses count, and every one goes to NotePress whether or not the panel is
    // visible.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        NotePress();
    return QFrame::eventFilter(watched, event);
}

void TPanelEx::AddLinks(pugi::xml_node from, QTreeWidgetItem* parent) {
    for (pugi::xml_node c : from.children()) {
        if (c.type() != pugi::node_element) continue;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
        item->setText(0, U(c.attribute("caption").value()));
        // A node is a folder when IsFolder is exactly "True" or when pugixml reads it as true; its
        // children are added below it, and folder items are shown in bold.
        if (std::strcmp(c.attribute("IsFolder").value(), "True") == 0 || c.attribute("IsFolder").as_bool()) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
            AddLinks(c, item);
        } else {
            // Only leaf items carry an address, which is the node's path attribute.
            item->setData(0, kAddressRole, U(c.attribute("path").value()));
        }
    }
}

void TPanelEx::FillLinks(pugi::xml_node links) {
    // Any earlier content, links or forums, is cleared first.
    tree_->clear();
    AddLinks(links, nullptr);
}

void TPanelEx::FillForums(const std::vector<CForumStore::Forum>& forums, const std::string& forumHost) {
    tree_->clear();
    for (const CForumStore::Forum& f : forums) {
        auto* item = new QTreeWidgetItem(tree_);
        item->setText(0, U(f.caption.c_str()));
        // The address is built from forumHost and the forum's number.
        item->setData(0, kAddressRole, QStringLiteral("http://%1/forum.pl?n=%2")
                                           .arg(QString::fromStdString(forumHost), U(f.number.c_str())));
    }
}

void TPanelEx::ShowAt(int top, int height) {
    setGeometry(4, top, 300, height);
    // The tree sits below the 25-pixel caption strip, inside a 3-pixel border on the other sides.
    tree_->setGeometry(3, 25, width() - 6, height - 28);
    raise();
    show();
    setFocus();
    // Clearing the flags means a press noted before the panel opened cannot close it right away.
    armed_ = false;
    pressed_ = false;
    timer_->Start(kCheckMs);
}

void TPanelEx::Check() {
    // With nothing pressed since the last tick, the timer just keeps polling.
    if (!isVisible() || !pressed_) return;
    pressed_ = false;
    // The press that opened the panel only arms it.
    if (!armed_) {
        armed_ = true;
        return;
    }
    // The test uses where the cursor is at this tick, not where the press happened.
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) hide();
}

void TPanelEx::hideEvent(QHideEvent* event) {
    // Stopping the timer here covers every way the panel gets hidden, and resetting armed_ means
    // the next ShowAt needs an arming press again.
    timer_->Stop();
    armed_ = false;
    QFrame::hideEvent(event);
}

void TPanelEx::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0xE3, 0xED, 0xFA));
    g.setColorAt(1, Qt::white);
    p.fillRect(rect(), g);
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(QColor(0x33, 0x33, 0x33));
    // The caption is drawn in bold in the strip above the tree, between y 5 and 23.
    p.drawText(QRect(8, 5, width() - 16, 18), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption_);
}

}  // namespace qv
