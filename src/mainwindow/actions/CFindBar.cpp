#include "mainwindow/actions/CFindBar.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace qv {

CFindBar::CFindBar(QWidget* parent, std::function<QWebEngineView*()> view)
    : QToolBar(QStringLiteral("Поиск"), parent), view_(std::move(view)) {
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
        if (QWebEngineView* v = view_()) v->findText(QString());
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
    QWebEngineView* v = view_();
    if (!v) return;
    const QString text = input_->text();
    QPointer<QLabel> label(result_);
    v->findText(text, backwards ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags(),
                [label, text](const QWebEngineFindTextResult& r) {
                    if (!label) return;
                    if (text.isEmpty()) label->clear();
                    else if (r.numberOfMatches() == 0) label->setText(QStringLiteral("  Не найдено"));
                    else label->setText(QStringLiteral("  %1 из %2").arg(r.activeMatch()).arg(r.numberOfMatches()));
                });
}

}  // namespace qv
