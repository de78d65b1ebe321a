#pragma once
// The developer's script window: a script to run in the active tab's page.

#include <QDialog>

class QPlainTextEdit;

namespace qv {

class TJSRuner : public QDialog {
    Q_OBJECT
public:
    explicit TJSRuner(QWidget* parent = nullptr);
    void SetScript(const QString& script);
    QString Script() const;
    QPlainTextEdit* Editor() const { return editor_; }

private:
    QPlainTextEdit* editor_ = nullptr;
};

}  // namespace qv
