#pragma once
// The alert-rule editor's formatting bar: bold, italic and underline toggles and a background
// colour. Every click writes the formatting it describes (a font element around "\0") to its
// result memo, so the user starts a highlighting rule from it.

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <functional>

class QPlainTextEdit;
class QToolButton;

namespace qv {

class CFormattingBar : public QWidget {
    Q_OBJECT
public:
    CFormattingBar(QPlainTextEdit& result, QWidget* parent = nullptr);

    QToolButton* BoldButton() const { return bold_; }
    QToolButton* ItalicButton() const { return italic_; }
    QToolButton* UnderlineButton() const { return underline_; }
    QToolButton* ColourButton() const { return colour_; }
    QColor Colour() const { return chosen_; }
    // Sets the colour as the dialog would, and rewrites the memo.
    void SetColour(const QColor& colour);

    // The colour dialog; tests replace it. Returns an invalid colour when cancelled.
    std::function<QColor(const QColor& current)> askColour;

private:
    void Rewrite();
    void PaintSwatch();

    QPlainTextEdit& result_;
    QToolButton* bold_ = nullptr;
    QToolButton* italic_ = nullptr;
    QToolButton* underline_ = nullptr;
    QToolButton* colour_ = nullptr;
    QColor chosen_ = Qt::white;
};

}  // namespace qv
