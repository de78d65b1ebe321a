#pragma once
// Helpers for window tests: a screenshot of a window under the build folder, and a program
// folder of its own for the settings and data files.

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QTest>
#include <QWidget>

namespace qv::test {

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

}  // namespace qv::test
