#pragma once
// The order office's windows of the "Модератор" menu. The office's service is not part of
// this program: each window says what it is for and that the service is not configured.

#include <QDialog>
#include <functional>
#include <string>

class QLabel;

namespace qv {

class TOrderOfficeForm : public QDialog {
    Q_OBJECT
public:
    // report: where the window's messages go (the chat's system lines, cp1251).
    TOrderOfficeForm(const QString& name, const QString& title, const QString& purpose,
                     std::function<void(const std::string&)> report, QWidget* parent = nullptr);
    // Asked at each login: reports that the service is not configured.
    Q_INVOKABLE void Refresh();
    QLabel* Status() const { return status_; }

private:
    QLabel* status_ = nullptr;
    std::function<void(const std::string&)> report_;
};

}  // namespace qv
