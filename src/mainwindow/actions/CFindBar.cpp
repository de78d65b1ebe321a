/*
 * A tool bar, hidden until Open, that searches whichever browser the callback returns at the
 * moment of each search. Enter and Далее search forward, Назад searches backward, and a label
 * shows the active match and the total. Закрыть, or Escape while focus is inside the bar, passes
 * an empty text to the browser's find and hides the bar.
 */
#include "mainwindow/actions/CFindBar.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "browser/TWBrowser.h"

namespace qv {

CFindBar::CFindBar(QWidget* parent, std::function<TWBrowser*()> browser)
    : QToolBar(QStringLiteral("Поиск"), parent), browser_(std::move(browser)) {
    setObjectName(QStringLiteral("findBar"));
    setMovable(false);
    addWidget(new QLabel(QStringLiteral("  Найти: "), this));
    input_ = new QLineEdit(this);
    input_->setAccessibleName(QStringLiteral("Текст для поиска"));
    input_->setClearButtonEnabled(true);
    input_->setMinimumWidth(220);
    addWidget(input_);
    addAction(QStringLiteral("Далее"), this, [this] { Search(false); });
    addAction(QStringLiteral("Назад"), this, [this] { Search(true); });
    result_ = new QLabel(this);
    addWidget(result_);
    QAction* close = addAction(QStringLiteral("Закрыть"), this, [this] {
        if (TWBrowser* b = browser_()) b->FindText(QString());
        hide();
    });
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    close->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(input_, &QLineEdit::returnPressed, this, [this] { Search(false); });
    hide();
}

void CFindBar::Open() {
    show();
    input_->setFocus();
    input_->selectAll();
}

void CFindBar::Search(bool backwards) {
    TWBrowser* b = browser_();
    if (!b) return;
    const QString text = input_->text();
    // The reply can arrive after the bar is deleted; the QPointer then becomes null and the
    // callback does nothing.
    QPointer<QLabel> label(result_);
    b->FindText(text, backwards, [label, text](int activeMatch, int matches) {
        if (!label) return;
        // For example, the second of five matches shows "  2 из 5"; an empty text clears the label
        // instead of reporting "Не найдено".
        if (text.isEmpty()) label->clear();
        else if (matches == 0) label->setText(QStringLiteral("  Не найдено"));
        else label->setText(QStringLiteral("  %1 из %2").arg(activeMatch).arg(matches));
    });
}

}  // namespace qv
