#pragma once
// Helpers for window tests: a screenshot of a window under the build folder, and a program
// folder of its own for the settings and data files.

#include <QAbstractItemView>
#include <QDir>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QString>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "windows/CEmptyListHint.h"

namespace qv::test {

// A dark desktop palette (light text on dark grey), as a dark theme gives the program.
inline QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Mid, QColor(0x60, 0x60, 0x60));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// The contrast ratio of two colours as readability guidelines define it (1 to 21; 4.5 and more
// is readable body text).
inline double Contrast(QRgb a, QRgb b) {
    auto luminance = [](QRgb c) {
        auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Shows the window, lets it paint, and saves <build>/screenshots/<name>.png. Returns the path.
inline QString SaveScreenshot(QWidget& window, const QString& name) {
    if (!window.isVisible()) window.show();
    (void)QTest::qWaitForWindowExposed(&window, 2000);
    QTest::qWait(50);
    QDir().mkpath(QStringLiteral(QV_SCREENSHOT_DIR));
    const QString path = QStringLiteral(QV_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
    window.grab().save(path);
    return path;
}

// True when the empty view shows its hint: the hint is there, says what is expected, and
// something is drawn in the view (the view is shown first).
inline bool ShowsEmptyHint(QAbstractItemView& view, const QString& part) {
    const CEmptyListHint* hint = CEmptyListHint::Of(&view);
    if (!hint || !hint->Showing() || !hint->Text().contains(part)) return false;
    if (view.accessibleDescription() != hint->Text()) return false;
    if (!view.window()->isVisible()) view.window()->show();
    (void)QTest::qWaitForWindowExposed(view.window(), 2000);
    const QImage image = view.viewport()->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) return true;
    return false;
}

}  // namespace qv::test
