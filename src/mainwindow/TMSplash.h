#pragma once
// The splash window shown while the program starts; it closes itself about half a second
// after the message loop runs.

#include <QWidget>

class QLabel;
class QTimer;

namespace qv {

class TMSplash : public QWidget {
    Q_OBJECT
public:
    TMSplash();
    // Changes the text and repaints at once (the message loop does not run yet).
    void SetText(const QString& text);
    QString Text() const;

private:
    QLabel* label_ = nullptr;
    QTimer* timer_ = nullptr;
    int ticks_ = 0;
};

}  // namespace qv
