#pragma once
// How a notice's text fills the pop-up's box: its own line breaks (CR LF, CR or LF) start new
// lines, longer lines wrap at word boundaries (inside a word only when one word is wider than
// the box), and every line is measured with the font it is drawn in. When the box holds fewer
// lines than the text needs, the last line that fits ends in an ellipsis.

#include <QFont>
#include <QRect>
#include <QString>
#include <vector>

namespace qv {

class CNoticeLayout {
public:
    struct Line {
        QString text;  // without line-break characters
        QRect rect;    // where it is drawn, inside the box
    };

    static std::vector<Line> LayOut(const QString& text, const QFont& font, const QRect& box);
    // The text with every kind of line break made the one the layout engine breaks at.
    static QString WithLineSeparators(const QString& text);
};

}  // namespace qv
