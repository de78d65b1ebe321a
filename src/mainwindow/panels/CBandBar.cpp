/*
 * Maps the three top bands to the band records CBandLayout reads and writes, and places them in
 * the window. Band turns an id into the menu bar or one of the two tool bars. Restore re-adds the
 * tool bars in saved order with their line breaks, and Save derives order, widths and breaks from
 * their current geometry. RebuildActionBar and ActionBarPositions convert between the action bar's
 * buttons and indices into the action list.
 */
#include "mainwindow/panels/CBandBar.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "core/CBandLayout.h"
#include "mainwindow/panels/CMenuBarFit.h"

namespace qv {

CBandBar::CBandBar(QMainWindow& window, QMenuBar* menu, QToolBar* browserBar, QToolBar* actionBar)
    : window_(window), menu_(menu), browserBar_(browserBar), actionBar_(actionBar) {
    // The fitter is attached to the menu bar; no pointer to it is kept here.
    if (menu_) new CMenuBarFit(menu_);
}

QWidget* CBandBar::Band(int id) const {
    switch (id) {
    case CBandLayout::kMenuBand: return menu_;
    case CBandLayout::kBrowserBand: return browserBar_;
    case CBandLayout::kActionBand: return actionBar_;
    default: return nullptr;
    }
}

void CBandBar::RebuildActionBar(const QList<QAction*>& actions, const std::vector<int>& positions) {
    actionBar_->clear();
    for (int id : positions) {
        // Positions outside the action list are skipped, so a stale saved layout cannot index past
        // it.
        if (id < 0 || id >= actions.size()) continue;
        actionBar_->addAction(actions[id]);
    }
    // A button with an image shows only the image, as after the customisation dialog; a
    // button without one shows its caption.
    for (QAction* a : actionBar_->actions())
        if (auto* button = qobject_cast<QToolButton*>(actionBar_->widgetForAction(a)))
            button->setToolButtonStyle(a->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    actionBar_->setVisible(!actionBar_->actions().isEmpty());
}

std::vector<int> CBandBar::ActionBarPositions(const QList<QAction*>& actions) const {
    std::vector<int> out;
    for (QAction* a : actionBar_->actions()) {
        // Buttons whose action is not in the list are left out, so the result can be shorter than
        // the bar.
        const int i = static_cast<int>(actions.indexOf(a));
        if (i >= 0) out.push_back(i);
    }
    return out;
}

void CBandBar::Restore(pugi::xml_node settings, bool zwEnabled) {
    std::vector<CBandLayout::Band> bands = CBandLayout::ReadRebar(settings);
    if (bands.empty()) return;
    // A stable sort keeps the saved order for bands with equal indices.
    std::stable_sort(bands.begin(), bands.end(),
                     [](const CBandLayout::Band& a, const CBandLayout::Band& b) { return a.index < b.index; });
    // Repaints stay off while tool bars are removed and re-added, and are turned back on at the
    // end.
    window_.setUpdatesEnabled(false);
    std::vector<CBandLayout::Band> bars;
    for (const CBandLayout::Band& b : bands)
        if (b.id == CBandLayout::kBrowserBand || b.id == CBandLayout::kActionBand) bars.push_back(b);
    if (!bars.empty()) {
        // Read before removal, because removeToolBar hides the bar.
        const bool actionVisible = actionBar_->isVisibleTo(&window_);
        for (const CBandLayout::Band& b : bars) {
            auto* bar = static_cast<QToolBar*>(Band(b.id));
            window_.removeToolBar(bar);
        }
        bool first = true;
        for (const CBandLayout::Band& b : bars) {
            auto* bar = static_cast<QToolBar*>(Band(b.id));
            // A break is never added before the first bar. Example: browser with no break, then
            // action with lineBreak, gives two rows.
            if (b.lineBreak && !first) window_.addToolBarBreak(Qt::TopToolBarArea);
            window_.addToolBar(Qt::TopToolBarArea, bar);
            first = false;
        }
        // removeToolBar hides; each band keeps the visibility it had.
        browserBar_->show();
        actionBar_->setVisible(actionVisible);
    }
    for (const CBandLayout::Band& b : bands)
        if (b.id == CBandLayout::kBrowserBand && zwEnabled) browserBar_->hide();
    window_.setUpdatesEnabled(true);
}

void CBandBar::Save(pugi::xml_node settings) const {
    struct Placed {
        int id;
        QWidget* w;
    };
    std::vector<Placed> placed;
    for (int id = 0; id < 3; ++id) placed.push_back({id, Band(id)});
    // Band order as the window shows them: rows top to bottom, then left to right.
    std::stable_sort(placed.begin() + 1, placed.end(), [](const Placed& a, const Placed& b) {
        const QPoint pa = a.w->geometry().topLeft(), pb = b.w->geometry().topLeft();
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    std::vector<CBandLayout::Band> bands;
    for (size_t i = 0; i < placed.size(); ++i) {
        CBandLayout::Band b;
        b.id = placed[i].id;
        b.index = static_cast<int>(i);
        b.width = placed[i].w->width();
        if (i > 0) {
            auto* bar = static_cast<QToolBar*>(placed[i].w);
            // The second entry always starts a row. A later one does if it has an explicit break
            // or its top differs from the previous one. Example: browser at y 20 and action at y
            // 20 share a row, but action at y 45 gets a break.
            b.lineBreak = i == 1 || window_.toolBarBreak(bar) ||
                          placed[i].w->geometry().top() != placed[i - 1].w->geometry().top();
        }
        bands.push_back(b);
    }
    CBandLayout::WriteRebar(settings, bands);
}

}  // namespace qv
