/*
 * Builds a window with a date-range bar and two charts, and redraws both charts whenever the range
 * changes. SetRange is the single path: it sets the date boxes with updating_ raised, asks
 * CBattleChartSeries for the per-day figures of that range, and calls Draw. Draw removes every
 * series and axis from both charts and builds them again from days_. ShowRecent and ShowAll take
 * the range from the diary's span, and Refresh reuses the dates in the boxes.
 */
#include "windows/battles/TBattleChartsFrm.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "battles/CBattleDiary.h"

namespace qv {

namespace {
using Date = CBattleChartSeries::Date;

QDate ToQDate(const Date& d) { return QDate(d.year, d.month, d.day); }
Date FromQDate(const QDate& d) { return {d.year(), d.month(), d.day()}; }

// A round top for a value axis (at least 1, so an empty range still has a scale).
qreal NiceTop(qreal max) {
    // Example: for max 37 the step grows to 10, then 1×10 and 2×10 fall short and 5×10 = 50 is
    // returned; for max 100 the step becomes 100 and 100 is returned. Zero or less gives 1.
    if (max <= 1) return 1;
    qreal step = 1;
    while (step * 10 <= max) step *= 10;
    for (qreal m : {1.0, 2.0, 5.0, 10.0})
        if (m * step >= max) return m * step;
    return max;
}

QChart* NewChart(const QString& title) {
    auto* chart = new QChart;
    // The chart's background, titles and axes follow the desktop's light or dark palette (the
    // series keep their own colours, set after the theme).
    const bool dark = QApplication::palette().color(QPalette::Window).lightness() < 128;
    chart->setTheme(dark ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

void ClearChart(QChart* chart) {
    // removeAllSeries deletes the series, but removeAxis only releases an axis from the chart, so
    // each axis is deleted here.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}
}  // namespace

TBattleChartsFrm::TBattleChartsFrm(CBattleDiary& diary, QWidget* parent) : QWidget(parent, Qt::Window), diary_(diary) {
    setObjectName(QStringLiteral("TBattleChartsFrm"));
    setWindowTitle(QStringLiteral("Графики поединков"));
    from_ = new QDateEdit(this);
    to_ = new QDateEdit(this);
    for (QDateEdit* e : {from_, to_}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setMinimumDate(QDate(1970, 1, 1));
    }
    from_->setAccessibleName(QStringLiteral("С"));
    to_->setAccessibleName(QStringLiteral("По"));
    auto* recent = new QPushButton(QStringLiteral("30 дней"), this);
    auto* all = new QPushButton(QStringLiteral("Весь дневник"), this);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summary"));

    battles_ = NewChart(QStringLiteral("Поединки по дням"));
    progress_ = NewChart(QStringLiteral("Опыт и урон по дням"));
    battlesView_ = new QChartView(battles_, this);
    progressView_ = new QChartView(progress_, this);
    for (QChartView* v : {battlesView_, progressView_}) {
        v->setRenderHint(QPainter::Antialiasing);
        v->setMinimumHeight(260);
    }

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("С"), this));
    bar->addWidget(from_);
    bar->addWidget(new QLabel(QStringLiteral("по"), this));
    bar->addWidget(to_);
    bar->addWidget(recent);
    bar->addWidget(all);
    bar->addSpacing(12);
    bar->addWidget(summary_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(battlesView_, 1);
    layout->addWidget(progressView_, 1);
    resize(900, 640);

    auto changed = [this] {
        // updating_ is true while SetRange moves the boxes itself, so their two dateChanged
        // signals do not start a nested SetRange with a half-set range.
        if (!updating_) SetRange(FromQDate(from_->date()), FromQDate(to_->date()));
    };
    connect(from_, &QDateEdit::dateChanged, this, changed);
    connect(to_, &QDateEdit::dateChanged, this, changed);
    connect(recent, &QPushButton::clicked, this, &TBattleChartsFrm::ShowRecent);
    connect(all, &QPushButton::clicked, this, &TBattleChartsFrm::ShowAll);
    // The first drawing happens here, so both charts are filled before the window is first shown.
    ShowRecent();
}

void TBattleChartsFrm::SetRange(const Date& from, const Date& to) {
    updating_ = true;
    from_->setDate(ToQDate(from));
    to_->setDate(ToQDate(to));
    updating_ = false;
    days_ = CBattleChartSeries::Series(diary_.Root(), from, to);
    Draw();
}

void TBattleChartsFrm::ShowRecent() {
    Date first, last;
    // When Span fails, the diary has no battle day and the range ends today; first is not used
    // here.
    if (!CBattleChartSeries::Span(diary_.Root(), first, last)) last = FromQDate(QDate::currentDate());
    // Going 29 days back and including the last day gives 30 days; for example, a last day of
    // number 1000 gives a start of 971.
    const Date start = Date::FromDayNumber(last.DayNumber() - 29);
    SetRange(start, last);
}

void TBattleChartsFrm::ShowAll() {
    Date first, last;
    // For an empty diary this falls back to the 30 days ending today.
    if (!CBattleChartSeries::Span(diary_.Root(), first, last)) return ShowRecent();
    SetRange(first, last);
}

// The dates are read from the boxes, so the range the user chose is kept and only the figures are
// fetched again.
void TBattleChartsFrm::Refresh() { SetRange(FromQDate(from_->date()), FromQDate(to_->date())); }

void TBattleChartsFrm::Draw() {
    ClearChart(battles_);
    ClearChart(progress_);

    auto* wins = new QBarSet(QStringLiteral("Победы"));
    auto* losses = new QBarSet(QStringLiteral("Поражения"));
    auto* draws = new QBarSet(QStringLiteral("Ничьи"));
    wins->setColor(QColor(0x3c, 0x9a, 0x3c));
    losses->setColor(QColor(0xc0, 0x39, 0x2b));
    draws->setColor(QColor(0x9a, 0x94, 0x80));
    // Battles the diary holds without an outcome yet still count for their day.
    auto* open = new QBarSet(QStringLiteral("Без итога"));
    open->setColor(QColor(0x7f, 0x9c, 0xbf));
    QStringList categories;
    auto* expa = new QLineSeries;
    auto* damage = new QLineSeries;
    expa->setName(QStringLiteral("Опыт"));
    damage->setName(QStringLiteral("Урон"));
    // A range of one day is one point: markers keep it visible where no line can be drawn.
    expa->setPointsVisible(days_.size() == 1);
    damage->setPointsVisible(days_.size() == 1);
    int maxBattles = 0, total = 0, won = 0;
    long long maxExpa = 0, maxDamage = 0;
    for (size_t i = 0; i < days_.size(); ++i) {
        const auto& d = days_[i];
        *wins << d.wins;
        *losses << d.losses;
        *draws << d.draws;
        *open << d.running;
        // Long ranges would crowd the axis: every day keeps its bar, labels thin out (a
        // category must be unique, so a skipped label is a run of zero-width spaces of its own
        // length).
        const size_t every = std::max<size_t>(1, (days_.size() + 30) / 31);
        // Example: 90 days give every = (90 + 30) / 31 = 3, so indexes 0, 3, 6 … show the first
        // five characters of the date's text, index 1 becomes two zero-width spaces and index 2
        // three. Up to 31 days, every is 1 and each bar is labelled.
        categories << (i % every == 0 ? QString::fromStdString(d.date.Text()).left(5)
                                      : QString(static_cast<int>(i) + 1, QChar(0x200B)));
        // Each point sits at noon of its day, inside the band the x axis spans from 00:00 of the
        // first day to 23:59 of the last.
        const qreal when = static_cast<qreal>(QDateTime(ToQDate(d.date), QTime(12, 0)).toMSecsSinceEpoch());
        expa->append(when, static_cast<qreal>(d.expa));
        damage->append(when, static_cast<qreal>(d.damage));
        maxBattles = std::max(maxBattles, d.Battles());
        maxExpa = std::max(maxExpa, d.expa);
        maxDamage = std::max(maxDamage, d.damage);
        total += d.Battles();
        won += d.wins;
    }
    auto* stacked = new QStackedBarSeries;
    stacked->append(wins);
    stacked->append(losses);
    stacked->append(draws);
    stacked->append(open);
    stacked->setBarWidth(0.8);
    battles_->addSeries(stacked);
    auto* days = new QBarCategoryAxis;
    days->append(categories);
    // With more than ten days the labels are turned upright so they fit.
    days->setLabelsAngle(categories.size() > 10 ? -90 : 0);
    auto* count = new QValueAxis;
    const qreal top = NiceTop(maxBattles);
    count->setRange(0, top);
    // Examples: a peak of 3 gives top 5 and ticks 0…5; a peak of 7 gives top 10 with ticks 0, 2 …
    // 10; a peak of 37 gives top 50 with ticks 0, 10 … 50.
    count->setTickCount(top <= 5 ? static_cast<int>(top) + 1 : 6);  // whole numbers on every line
    count->setLabelFormat(QStringLiteral("%d"));
    count->setTitleText(QStringLiteral("поединков"));
    battles_->addAxis(days, Qt::AlignBottom);
    battles_->addAxis(count, Qt::AlignLeft);
    stacked->attachAxis(days);
    stacked->attachAxis(count);

    progress_->addSeries(expa);
    progress_->addSeries(damage);
    auto* x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("dd.MM"));
    // With no days the x axis keeps its default range and tick count.
    if (!days_.empty()) {
        const QDateTime first(ToQDate(days_.front().date), QTime(0, 0)), last(ToQDate(days_.back().date), QTime(23, 59));
        x->setRange(first, last);
        // One tick per day boundary for up to ten days, and eleven ticks beyond that.
        x->setTickCount(static_cast<int>(std::min<size_t>(days_.size(), 10)) + 1);
    }
    auto* expaAxis = new QValueAxis;
    // Each line has its own scale, experience on the left and damage on the right, so a large
    // damage total does not flatten the experience line.
    expaAxis->setRange(0, NiceTop(static_cast<qreal>(maxExpa)));
    expaAxis->setLabelFormat(QStringLiteral("%d"));
    expaAxis->setTitleText(QStringLiteral("опыт"));
    auto* damageAxis = new QValueAxis;
    damageAxis->setRange(0, NiceTop(static_cast<qreal>(maxDamage)));
    damageAxis->setLabelFormat(QStringLiteral("%d"));
    damageAxis->setTitleText(QStringLiteral("урон"));
    progress_->addAxis(x, Qt::AlignBottom);
    progress_->addAxis(expaAxis, Qt::AlignLeft);
    progress_->addAxis(damageAxis, Qt::AlignRight);
    expa->attachAxis(x);
    expa->attachAxis(expaAxis);
    damage->attachAxis(x);
    damage->attachAxis(damageAxis);
    expa->setColor(QColor(0x2e, 0x6d, 0xb4));
    damage->setColor(QColor(0xd3, 0x7b, 0x1f));
    // Each axis line takes its series' colour to show which scale belongs to which line; the
    // series colours are set after addSeries because adding a series to the chart gives it the
    // theme's colour.
    expaAxis->setLinePenColor(expa->color());
    damageAxis->setLinePenColor(damage->color());

    // The win share is a whole percent rounded down; for example, 7 wins in 9 battles gives 77 %.
    summary_->setText(total == 0 ? QStringLiteral("За эти дни поединков нет.")
                                 : QStringLiteral("Поединков: %1, побед: %2 (%3 %)")
                                       .arg(total)
                                       .arg(won)
                                       .arg(total ? won * 100 / total : 0));
}

}  // namespace qv
