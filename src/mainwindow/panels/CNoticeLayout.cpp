#include "mainwindow/panels/CNoticeLayout.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace qv {

QString CNoticeLayout::WithLineSeparators(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    t.replace(QLatin1Char('\r'), QChar::LineSeparator);
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return t;
}

std::vector<CNoticeLayout::Line> CNoticeLayout::LayOut(const QString& text, const QFont& font, const QRect& box) {
    // The layout engine breaks only at U+2028; a CR or LF left in the text would be measured
    // as a glyph here and drawn as a space, which cuts the line's last letters.
    const QString t = WithLineSeparators(text);
    const QFontMetrics fm(font);
    QTextLayout layout(t, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<std::pair<int, int>> spans;  // start, length
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(box.width());
        spans.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();

    auto clean = [](QString s) {
        s.replace(QChar::LineSeparator, QLatin1Char(' '));
        return s.trimmed();
    };
    const int height = fm.lineSpacing();
    const int fit = std::max(1, box.height() / height);
    std::vector<Line> lines;
    for (int i = 0; i < static_cast<int>(spans.size()) && i < fit; ++i) {
        const auto [start, length] = spans[static_cast<size_t>(i)];
        QString piece = clean(t.mid(start, length));
        const bool more = i == fit - 1 && static_cast<int>(spans.size()) > fit;
        // The last line that fits ends in an ellipsis when text is left over; a line the engine
        // measured a pixel wider than the painter would (rounding) is cut the same way.
        if (more) {
            const QString ellipsis(QChar(0x2026));
            while (!piece.isEmpty() && fm.horizontalAdvance(piece + ellipsis) > box.width()) piece.chop(1);
            piece = piece.trimmed() + ellipsis;
        } else if (fm.horizontalAdvance(piece) > box.width()) {
            piece = fm.elidedText(piece, Qt::ElideRight, box.width());
        }
        lines.push_back({piece, QRect(box.left(), box.top() + i * height, box.width(), height)});
    }
    return lines;
}

}  // namespace qv
