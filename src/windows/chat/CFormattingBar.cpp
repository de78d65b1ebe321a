/*
 * Formatting bar for a rule's result text: bold, italic and underline toggles plus a background
 * colour button. Every change regenerates the whole result text from the toggles and the chosen
 * colour through CFlashList::FormattingBarText, replacing whatever the memo held.
 */
#include "windows/chat/CFormattingBar.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QToolButton>

#include "chat/CFlashList.h"

namespace qv {

namespace {

QToolButton* Toggle(const QString& text, const QString& name, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setCheckable(true);
    b->setToolTip(name);
    b->setAccessibleName(name);
    return b;
}

}  // namespace

CFormattingBar::CFormattingBar(QPlainTextEdit& result, QWidget* parent) : QWidget(parent), result_(result) {
    // A replaceable colour picker; an invalid colour from it counts as cancel.
    askColour = [this](const QColor& current) {
        return QColorDialog::getColor(current, this, QStringLiteral("Цвет фона"));
    };
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    bold_ = Toggle(QStringLiteral("B"), QStringLiteral("Жирный"), this);
    QFont f = bold_->font();
    f.setBold(true);
    bold_->setFont(f);
    italic_ = Toggle(QStringLiteral("I"), QStringLiteral("Курсив"), this);
    f = italic_->font();
    f.setItalic(true);
    italic_->setFont(f);
    underline_ = Toggle(QStringLiteral("U"), QStringLiteral("Подчёркнутый"), this);
    f = underline_->font();
    f.setUnderline(true);
    underline_->setFont(f);
    colour_ = new QToolButton(this);
    colour_->setToolTip(QStringLiteral("Цвет фона ..."));
    colour_->setAccessibleName(QStringLiteral("Цвет фона"));
    PaintSwatch();
    for (QToolButton* b : {bold_, italic_, underline_}) {
        row->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this] { Rewrite(); });
    }
    row->addWidget(colour_);
    row->addStretch(1);
    connect(colour_, &QToolButton::clicked, this, [this] {
        // A cancelled dialog keeps the old colour, yet the swatch and the result text are
        // rewritten anyway.
        const QColor c = askColour ? askColour(chosen_) : QColor();
        if (c.isValid()) chosen_ = c;
        PaintSwatch();
        Rewrite();
    });
}

// An invalid colour is ignored, but the swatch and text are still regenerated.
void CFormattingBar::SetColour(const QColor& colour) {
    if (colour.isValid()) chosen_ = colour;
    PaintSwatch();
    Rewrite();
}

void CFormattingBar::PaintSwatch() {
    QPixmap swatch(14, 14);
    swatch.fill(chosen_);
    colour_->setIcon(QIcon(swatch));
}

void CFormattingBar::Rewrite() {
    // Drops the alpha byte: opaque red, 0xFFFF0000, becomes 0xFF0000.
    const uint32_t rgb = static_cast<uint32_t>(chosen_.rgb()) & 0xFFFFFFu;
    const std::string text = CFlashList::FormattingBarText(bold_->isChecked(), italic_->isChecked(),
                                                           underline_->isChecked(), rgb);
    result_.setPlainText(QString::fromStdString(text));
}

}  // namespace qv
