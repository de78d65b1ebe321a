#pragma once
// The notice pop-up: a borderless 150 x 100 box at the bottom-right corner of the work area
// that fades in to 85 %, shows the heading "Событие БК!!!" and one notice, stays ten seconds
// and fades out, without ever taking the focus. A left or right click closes it; a left click
// also brings back a program hidden in the tray. Its timers come from a timer factory so tests
// run it in virtual time.

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/INoticeSink.h"

namespace qv {

class Timer;
class TimerFactory;

class TreminderFrm : public QWidget, public INoticeSink {
    Q_OBJECT
public:
    static constexpr int kWidth = 150, kHeight = 100;
    static constexpr int kMaxLevel = 85, kFadeMs = 20, kShowMs = 10000;

    // timers: nullptr = the Qt main-thread timers.
    explicit TreminderFrm(TimerFactory* timers = nullptr);
    ~TreminderFrm() override;

    void ShowNotice(const std::string& utf8Text) override;
    // Every notice shown, in order.
    const std::vector<std::string>& Shown() const { return shown_; }
    const QString& Text() const { return text_; }
    int Level() const { return level_; }
    int Step() const { return step_; }
    bool Displaying() const;
    bool Fading() const;

    // A left click: the frame brings itself back when it sits in the tray.
    std::function<void()> OnLeftClick;
    // The window whose screen the notice appears on (the primary screen without one).
    void SetAnchor(QWidget* window) { anchor_ = window; }
    // The corner of the work area the notice takes; always wholly inside it.
    static QRect CornerIn(const QRect& workArea);
    // Where the notice's text goes inside the box.
    static QRect TextBox() { return QRect(5, 25, 140, 70); }
    // Whether the platform lets the notice fade (else it shows and hides at once).
    static bool Fades();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FadeTick();
    void StartFadeOut();
    void PlaceInCorner();
    void SetOpacity(double level);

    std::unique_ptr<Timer> display_;
    std::unique_ptr<Timer> fade_;
    QString text_;
    std::vector<std::string> shown_;
    int level_ = 0;
    int step_ = 5;
    QPointer<QWidget> anchor_;
};

}  // namespace qv
