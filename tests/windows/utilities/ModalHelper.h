#pragma once
// Answers the next modal dialog (message box, input dialog, date form) of a window test: the
// handler runs once the dialog is up.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace qv::test {

inline void WhenModal(std::function<void(QWidget&)> answer, int triesLeft = 200) {
    QTimer::singleShot(10, [answer = std::move(answer), triesLeft] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            answer(*w);
        } else if (triesLeft > 0) {
            WhenModal(answer, triesLeft - 1);
        }
    });
}

}  // namespace qv::test
