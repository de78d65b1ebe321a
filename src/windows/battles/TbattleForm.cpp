/*
 * Shows the battle diary kept by CBattleDiary: the tree lists its year, month and day elements.
 * Picking a node fills the totals, and for a day it also fills the battle list. Tree items and
 * list rows hold the address of their pugixml element, so every action works on the document
 * directly. Reload rebuilds the tree each time the window is shown and reselects the node that was
 * shown before. The buttons and a double-click open the current row's log or analysis in a new
 * tab, Delete removes the row's element, and the charts window is made once and refreshed
 * afterwards.
 */
#include "windows/battles/TbattleForm.h"
#include "windows/battles/TBattleChartsFrm.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "battles/CBattleDiary.h"
#include "core/Cp1251.h"
#include "core/TQV.h"
#include "windows/CEmptyListHint.h"
#include "windows/IFrame.h"

namespace qv {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
constexpr int kNodeRole = Qt::UserRole;

// A tree item or row refers to its element by the element's address in the document.
QVariant Ref(pugi::xml_node n) { return QVariant::fromValue(reinterpret_cast<quintptr>(n.internal_object())); }
// Turns a stored address back into a node; the address is only meaningful while its element is
// still in the document.
pugi::xml_node Deref(const QVariant& v) {
    return pugi::xml_node(reinterpret_cast<pugi::xml_node_struct*>(v.value<quintptr>()));
}

const char* const kMonths[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                               "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};

// Numbers sort as numbers when a column header is clicked.
class Row : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // When both texts parse as numbers they compare as numbers, so 9 sorts before 10. The date
    // column falls back to the integer key that SelectNode stores under UserRole + 1, and other
    // columns compare as text.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        bool a = false, b = false;
        const double x = text(c).toDouble(&a), y = other.text(c).toDouble(&b);
        if (a && b) return x < y;
        if (c == 0) return data(0, Qt::UserRole + 1).toLongLong() < other.data(0, Qt::UserRole + 1).toLongLong();
        return text(c) < other.text(c);
    }
};

}  // namespace

QString TbattleForm::Caption() { return U("Дневник поединков"); }

TbattleForm::TbattleForm(CBattleDiary& diary, TQV& data, IFrame& frame, QWidget* parent)
    : QWidget(parent), diary_(diary), data_(data), frame_(frame) {
    setWindowTitle(Caption());
    resize(880, 420);

    tree_ = new QTreeWidget;
    tree_->setHeaderHidden(true);
    tree_->setAccessibleName(U("Дни"));
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { SelectNode(item); });

    list_ = new QTreeWidget;
    list_->setRootIsDecorated(false);
    list_->setAccessibleName(U("Поединки"));
    list_->setToolTip(U("Del - удаление записи..."));
    listHint_ = new CEmptyListHint(list_, QString());
    list_->setHeaderLabels({U("Дата"), U("Город"), U("Урон"), U("HP"), U("Опыт"), U("Итог")});
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->setSortingEnabled(true);
    list_->sortByColumn(0, Qt::AscendingOrder);
    // Both signals are watched because the buttons follow the current item, which can change
    // without the selection changing, and the other way round.
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &TbattleForm::SelectionChanged);
    connect(list_, &QTreeWidget::currentItemChanged, this, &TbattleForm::SelectionChanged);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &TbattleForm::OpenLog);
    // As a widget shortcut, Delete acts only while the list has focus, never while the tree has
    // it.
    auto* del = new QShortcut(QKeySequence::Delete, list_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, &TbattleForm::DeleteSelected);

    auto* totalsBox = new QGroupBox(U("Итого"));
    auto* totals = new QFormLayout(totalsBox);
    const char* names[5] = {"Нанесено урона", "Потеряно HP", "Побед", "Поражений", "Получено опыта"};
    for (int i = 0; i < 5; ++i) {
        totals_[i] = new QLabel(QStringLiteral("-"));
        totals_[i]->setAccessibleName(U(names[i]));
        totals->addRow(U(names[i]) + QLatin1Char(':'), totals_[i]);
    }
    log_ = new QPushButton(U("Открыть лог"));
    analysis_ = new QPushButton(U("Анализ поединка"));
    connect(log_, &QPushButton::clicked, this, &TbattleForm::OpenLog);
    connect(analysis_, &QPushButton::clicked, this, &TbattleForm::OpenAnalysis);

    auto* side = new QVBoxLayout;
    side->addWidget(totalsBox);
    side->addStretch();
    side->addWidget(log_);
    side->addWidget(analysis_);
    auto* charts = new QPushButton(U("Графики ..."));
    charts->setToolTip(U("Поединки, опыт и урон по дням"));
    connect(charts, &QPushButton::clicked, this, [this] { OpenCharts(); });
    side->addWidget(charts);
    auto* right = new QWidget;
    auto* rightLayout = new QHBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(list_, 1);
    rightLayout->addLayout(side);

    auto* splitter = new QSplitter;
    splitter->addWidget(tree_);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({170, 610});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    Reload();
}

void TbattleForm::showEvent(QShowEvent* event) {
    // Battles recorded since the window was last shown appear.
    Reload();
    QWidget::showEvent(event);
}

void TbattleForm::Reload() {
    // The node shown stays selected when it is still in the diary.
    const QVariant shown = tree_->currentItem() ? tree_->currentItem()->data(0, kNodeRole) : QVariant();
    // The node shown is remembered by its element address because every item is destroyed below.
    // Signals are blocked so that clearing and rebuilding do not call SelectNode for each passing
    // current item.
    QSignalBlocker quiet(tree_);
    tree_->clear();
    for (pugi::xml_node year : diary_.Root().children("year")) {
        auto* y = new QTreeWidgetItem(tree_, {U(year.attribute("id").value())});
        y->setData(0, kNodeRole, Ref(year));
        for (pugi::xml_node month : year.children("month")) {
            const int m = month.attribute("id").as_int();
            // Month ids 1 to 12 show the month's name (id 3 gives kMonths[2]); any other id is
            // shown as written.
            auto* mi = new QTreeWidgetItem(y, {m >= 1 && m <= 12 ? U(kMonths[m - 1]) : U(month.attribute("id").value())});
            mi->setData(0, kNodeRole, Ref(month));
            for (pugi::xml_node day : month.children("day")) {
                auto* di = new QTreeWidgetItem(mi, {U(day.attribute("id").value())});
                di->setData(0, kNodeRole, Ref(day));
            }
        }
    }
    tree_->expandAll();
    // An empty diary says where its records come from; otherwise the list waits for a day.
    listHint_->SetText(tree_->topLevelItemCount() == 0
                           ? U("Поединков пока нет: каждый ваш бой записывается сюда сам, когда он закончится.")
                           : U("Выберите день, месяц или год слева."));
    // The list and totals are reset while signals are still blocked; restoring the selection below
    // fills them again.
    list_->clear();
    ShowTotals(pugi::xml_node());
    SelectionChanged();
    // Unblocked before the selection is restored so that setCurrentItem reaches SelectNode and the
    // day's battles come back. When the remembered node is gone, nothing is selected and the list
    // stays empty.
    quiet.unblock();
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if (shown.isValid() && (*it)->data(0, kNodeRole) == shown) tree_->setCurrentItem(*it);
}

void TbattleForm::SelectNode(QTreeWidgetItem* item) {
    list_->clear();
    const pugi::xml_node node = item ? Deref(item->data(0, kNodeRole)) : pugi::xml_node();
    ShowTotals(node);
    // Years and months show only their totals; battles are listed for day nodes alone.
    if (node && std::string(node.name()) == "day") {
        // Sorting is off while rows are filled so that no row is re-sorted as its cells are set.
        // Turning it back on sorts the whole list once by the current column.
        list_->setSortingEnabled(false);
        for (const CBattleDiary::Row& r : CBattleDiary::RowsOf(node)) {
            auto* row = new Row(list_);
            row->setText(0, QString::fromStdString(r.caption));
            // The key for the date column is the battle id up to its first dot: an id of 12345.6
            // gives 12345.
            row->setData(0, Qt::UserRole + 1, QString::fromUtf8(r.battle.attribute("id").value()).section('.', 0, 0).toLongLong());
            row->setText(1, QString::fromStdString(data_.CaptionOfCity(r.city)));
            row->setText(2, QString::fromStdString(r.damage));
            row->setText(3, QString::fromStdString(r.hp));
            row->setText(4, QString::fromStdString(r.expa));
            // r.state indexes this table: 2 is a win, 1 a loss, and 0 leaves the result blank with
            // a pause icon.
            const char* states[3] = {"", "поражение", "победа"};
            row->setText(5, U(states[r.state]));
            row->setIcon(5, style()->standardIcon(r.state == 2   ? QStyle::SP_DialogApplyButton
                                                  : r.state == 1 ? QStyle::SP_DialogCancelButton
                                                                 : QStyle::SP_MediaPause));
            row->setData(0, kNodeRole, Ref(r.battle));
        }
        list_->setSortingEnabled(true);
    }
    SelectionChanged();
}

void TbattleForm::ShowTotals(pugi::xml_node node) {
    // With no node, as right after Reload, every total shows a dash.
    if (!node) {
        for (QLabel* l : totals_) l->setText(QStringLiteral("-"));
        return;
    }
    const CBattleDiary::Totals t = CBattleDiary::TotalsOf(node);
    totals_[0]->setText(QString::number(t.damage));
    totals_[1]->setText(QString::number(t.hp));
    totals_[2]->setText(QString::number(t.wins));
    totals_[3]->setText(QString::number(t.losses));
    totals_[4]->setText(QString::number(t.expa));
}

pugi::xml_node TbattleForm::SelectedBattle() const {
    // The current item, not the selection, decides which battle the buttons and Delete act on.
    QTreeWidgetItem* row = list_->currentItem();
    return row ? Deref(row->data(0, kNodeRole)) : pugi::xml_node();
}

void TbattleForm::SelectionChanged() {
    const bool any = static_cast<bool>(SelectedBattle());
    log_->setEnabled(any);
    analysis_->setEnabled(any);
}

void TbattleForm::OpenLog() {
    const pugi::xml_node b = SelectedBattle();
    if (!b) return;
    // The battle's city attribute picks the host. The address CBattleDiary builds is converted
    // from CP1251 to UTF-8 before it becomes a QString.
    const std::string host = data_.HostOfCity(b.attribute("city").as_int());
    frame_.OpenInNewTab(QString::fromStdString(Cp1251::ToUtf8(CBattleDiary::LogAddress(b, host))));
}

void TbattleForm::OpenAnalysis() {
    const pugi::xml_node b = SelectedBattle();
    if (!b) return;
    const std::string host = data_.HostOfCity(b.attribute("city").as_int());
    frame_.OpenInNewTab(QString::fromStdString(Cp1251::ToUtf8(CBattleDiary::AnalysisAddress(b, host))));
}

void TbattleForm::DeleteSelected() {
    pugi::xml_node b = SelectedBattle();
    if (!b) return;
    if (b == diary_.InProgress()) return;  // the running battle is still to be completed
    // The tree's current item is kept so that SelectNode can rebuild the same day's list and
    // totals after the element is gone; the tree itself is not rebuilt.
    QTreeWidgetItem* node = tree_->currentItem();
    b.parent().remove_child(b);
    SelectNode(node);
}

TBattleChartsFrm* TbattleForm::OpenCharts() {
    // The charts window is a child of this form, made on the first call. Later calls refresh it
    // from the diary before showing and raising it.
    if (!charts_) charts_ = new TBattleChartsFrm(diary_, this);
    else charts_->Refresh();
    charts_->show();
    charts_->raise();
    return charts_;
}

}  // namespace qv
