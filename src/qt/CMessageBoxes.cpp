/*
 * Shows the program's message boxes with QMessageBox. Error and warning boxes go through
 * ShowQueued, which moves to the application's thread through the main-thread poster and lets the
 * shared CMessageBoxQueue decide what shows. A box the queue takes is shown at once, then each box
 * the queue hands back as one closes. Ask and Open install Show as the core's question sink when
 * none is set, then pass the owner and a wait flag in a MessageBoxPlace to AskBox. Show builds the
 * box and either runs it modally or opens it and returns at once.
 */
#include "qt/CMessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <cstdio>
#include <optional>

#include "core/CMessageBoxQueue.h"
#include "qt/CQtMainThreadPoster.h"

namespace qv {

namespace {

// The offscreen platform has no screen on which a box could be closed, so queued boxes are written
// to stderr there.
bool Headless() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

QString Text(const std::string& utf8) {
    QString text = QString::fromUtf8(utf8.c_str());
    // CRLF pairs become plain newlines, e.g. "a\r\nb" turns into "a\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// Boxes waiting on the main thread; touched only there.
CMessageBoxQueue& BoxQueue() {
    static CMessageBoxQueue queue;
    return queue;
}

void ShowQueuedNow(const MessageBoxText& box) {
    // Without an application object no widget can be made, so the text goes to stderr here too.
    if (Headless() || !QApplication::instance()) {
        std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), Text(box.text).toUtf8().constData());
        return;
    }
    CMessageBoxes::Show(box, MessageBoxPlace{});
}

QMessageBox::Icon IconOf(MessageBoxText::Icon icon) {
    switch (icon) {
    case MessageBoxText::Icon::Error: return QMessageBox::Critical;
    case MessageBoxText::Icon::Information: return QMessageBox::Information;
    case MessageBoxText::Icon::Warning: return QMessageBox::Warning;
    case MessageBoxText::Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::Information;
}

}  // namespace

void CMessageBoxes::ShowQueued(const MessageBoxText& box) {
    auto show = [box] {
        // When Offer returns false, the queue has kept the box for later or dropped it as a
        // repeat; only the caller whose box was taken runs the loop below.
        if (!BoxQueue().Offer(box)) return;
        std::optional<MessageBoxText> next = box;
        // After each box closes, Closed() hands out the next waiting box if there is one, so boxes
        // appear one at a time.
        while (next) {
            ShowQueuedNow(*next);
            next = BoxQueue().Closed();
        }
    };
    QCoreApplication* app = QCoreApplication::instance();
    // Off the application's thread the work is posted to it; with no application, or already on
    // its thread, it runs here.
    if (app && QThread::currentThread() != app->thread())
        CQtMainThreadPoster::Instance().Post(show);
    else
        show();
}

bool CMessageBoxes::Ask(QWidget* owner, const MessageBoxText& box) {
    SetMessageBoxQuestionSinkIfNone(&CMessageBoxes::Show);
    return AskBox(box, MessageBoxPlace{owner, true, {}});
}

void CMessageBoxes::Open(QWidget* owner, const MessageBoxText& box, const std::string& name) {
    SetMessageBoxQuestionSinkIfNone(&CMessageBoxes::Show);
    AskBox(box, MessageBoxPlace{owner, false, name});
}

bool CMessageBoxes::Show(const MessageBoxText& box, const MessageBoxPlace& place) {
    // Ok alone by default; OkCancel adds Cancel, and YesNo uses Yes and No instead. yes is the
    // button whose click makes Show return true.
    QMessageBox::StandardButton yes = QMessageBox::Ok, no = QMessageBox::NoButton;
    if (box.buttons == MessageBoxText::Buttons::OkCancel) no = QMessageBox::Cancel;
    if (box.buttons == MessageBoxText::Buttons::YesNo) yes = QMessageBox::Yes, no = QMessageBox::No;
    // Closed with the window it belongs to; a box that waits is deleted when it returns.
    auto* mb = new QMessageBox(IconOf(box.icon), QString::fromUtf8(box.caption.c_str()), Text(box.text),
                               no == QMessageBox::NoButton ? QMessageBox::StandardButtons(yes)
                                                           : QMessageBox::StandardButtons(yes | no),
                               static_cast<QWidget*>(place.owner));
    if (!box.yesText.empty()) mb->button(yes)->setText(QString::fromUtf8(box.yesText.c_str()));
    if (!box.noText.empty() && no != QMessageBox::NoButton) mb->button(no)->setText(QString::fromUtf8(box.noText.c_str()));
    if (box.defaultNo && no != QMessageBox::NoButton) mb->setDefaultButton(no);
    if (!place.name.empty()) mb->setObjectName(QString::fromUtf8(place.name.c_str()));
    // A box that does not wait deletes itself when closed, and Show returns false because there is
    // no answer yet.
    if (!place.wait) {
        mb->setAttribute(Qt::WA_DeleteOnClose);
        mb->open();
        return false;
    }
    // The QPointer becomes null if the box is destroyed during exec, for instance together with
    // its owner, so the delete then gets null and does nothing.
    const QPointer<QMessageBox> alive(mb);
    const bool answer = mb->exec() == yes;
    delete alive.data();
    return answer;
}

}  // namespace qv
