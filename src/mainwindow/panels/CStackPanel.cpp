/*
 * Builds the right-hand column as a horizontal row: the grip, then a content widget whose vertical
 * layout stacks one captioned page per added panel. PlaceBeside puts a new panel next to an
 * existing widget without changing that widget's place or stretch. A resize hides the content when
 * the width counts as collapsed, which leaves only the grip.
 */
#include "mainwindow/panels/CStackPanel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMainWindow>

#include "core/CGripSizing.h"
#include "mainwindow/panels/CGrip.h"

namespace qv {

CStackPanel::CStackPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("StackPanel"));
    setFixedWidth(kWidth);
    // The grip gets the full width as well, presumably as the width to restore to.
    grip_ = new CGrip(this, CGripSizing::Align::Right, kWidth);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("StackPanelContent"));
    stack_ = new QVBoxLayout(content_);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(0);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(grip_);
    row->addWidget(content_, 1);
}

CStackPanel* CStackPanel::PlaceBeside(QWidget& neighbour) {
    QWidget* host = neighbour.parentWidget();
    if (auto* window = qobject_cast<QMainWindow*>(host); window && window->centralWidget() == &neighbour) {
        // The window's only content: it moves into a row with the stack panel.
        window->takeCentralWidget();
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(&neighbour, 1);
        auto* stack = new CStackPanel(holder);
        row->addWidget(stack);
        window->setCentralWidget(holder);
        // Moving the neighbour to a new parent hides it, so it is shown again.
        neighbour.show();
        return stack;
    }
    auto* stack = new CStackPanel(host);
    auto* box = host ? qobject_cast<QBoxLayout*>(host->layout()) : nullptr;
    const int index = box ? box->indexOf(&neighbour) : -1;
    // With no box layout, or with the neighbour not in it, the panel is only a child of host and
    // is not placed; the caller must position it.
    if (index < 0) return stack;
    // The neighbour keeps its place and stretch, now in a row with the stack panel.
    const int stretch = box->stretch(index);
    box->removeWidget(&neighbour);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(&neighbour, 1);
    row->addWidget(stack);
    // The row goes back at the neighbour's old index with its old stretch, so the items around it
    // stay where they were.
    box->insertLayout(index, row, stretch);
    return stack;
}

void CStackPanel::AddPanel(QWidget* panel, const QString& caption) {
    auto* page = new QWidget(content_);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new QLabel(caption, page);
    title->setObjectName(QStringLiteral("StackPanelCaption"));
    // Colours of the desktop's palette, light or dark.
    title->setStyleSheet(QStringLiteral(
        "QLabel{font-weight:bold;color:palette(window-text);padding:4px 8px;"
        "border-bottom:1px solid palette(mid);background:palette(alternate-base);}"));
    column->addWidget(title);
    column->addWidget(panel, 1);
    panel->show();
    page->setAccessibleName(caption);
    stack_->addWidget(page, 1);
    // The page, and with it the caption, is deleted once the panel is destroyed, so PanelCount
    // then drops by one.
    connect(panel, &QObject::destroyed, page, &QObject::deleteLater);
}

int CStackPanel::PanelCount() const { return stack_->count(); }

bool CStackPanel::Collapsed() const { return CGripSizing::Collapsed(width()); }

void CStackPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // Runs after the base resize so that Collapsed reads the new width.
    content_->setVisible(!Collapsed());
}

}  // namespace qv
