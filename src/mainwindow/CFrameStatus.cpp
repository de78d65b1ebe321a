/*
 * Drives the main window's status bar and its notification-area icon. Build creates the bar, its
 * four buttons, a hidden load animation and the tray icon, and most other methods use what it
 * creates. Texts are kept in cp1251 in texts_ and converted when shown; Refresh redraws panel 1
 * from texts_[0] and panel 3 from the session's location. Button clicks return through the bar's
 * OnButton callback. Buttons 2 and 3 share chatLineCopy_: 2 fills it from the chat line and 3
 * appends it back.
 */
#include "mainwindow/CFrameStatus.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QStyle>
#include <cmath>

#include "browser/TWBrowser.h"
#include "core/Cp1251.h"
#include "core/MessageBoxes.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "qt/CImageListIcons.h"
#include "model/GameSession.h"
#include "mainwindow/panels/CStatusBar.h"
#include "mainwindow/panels/TMyTrayIcon.h"
#include "windows/IFrame.h"
#include "windows/WindowRegistry.h"
#include "mainwindow/panels/CLoadAnimation.h"

namespace qv {

namespace {

// kTitle is the first tray hint and becomes texts_[0] when the browser reports an empty text.
const char* const kTitle = "Quovant III";

QString From1251(const std::string& s) { return QString::fromUtf8(Cp1251::ToUtf8(s).c_str()); }
std::string To1251(const QString& s) { return Cp1251::FromUtf8(s.toUtf8().toStdString()); }

}  // namespace

CFrameStatus::CFrameStatus(QMainWindow& window, IFrame& frame, TMyRegistry& settings, const GameSession& session,
                           TQV& data, std::function<TWBrowser*()> mainBrowser)
    : window_(window), frame_(frame), settings_(settings), session_(session), data_(data), mainBrowser_(std::move(mainBrowser)) {
    // Each slot starts as the title with a trailing space until a text is set.
    texts_.fill("Quovant III ");
}

void CFrameStatus::Build(QMenu* chatMenu, QMenu* trayMenu) {
    bar_ = new CStatusBar(data_, &window_);
    window_.setStatusBar(bar_);
    const char* hints[] = {"Буфер отправленных сообщений", "Копировать текст строки чата", "Вставить текст в строку чата",
                           "Время действия эффектов"};
    // Buttons are numbered from 1, hence hints[i - 1].
    for (int i = 1; i <= 4; ++i) bar_->SetButtonHint(i, QString::fromUtf8(hints[i - 1]));
    bar_->SetChatMenu(chatMenu);
    bar_->OnButton = [this](int button) { Button(button); };
    // The download animation: over panels 0 and 1, while a page loads.
    progress_ = new CLoadAnimation(bar_);
    progress_->setAccessibleName(QStringLiteral("Загрузка"));
    progress_->setFixedSize(100, 16);
    progress_->hide();

    tray_ = new TMyTrayIcon(&window_);
    ApplyProgramIcon();
    tray_->SetHint(QString::fromLatin1(kTitle));
    tray_->SetMenuCode(6);
    tray_->SetMenu(trayMenu);
    // The request is forwarded through OnRestore, which may be unset; in that case a restore
    // request does nothing.
    tray_->OnRestore = [this] {
        if (OnRestore) OnRestore();
    };
}

QString CFrameStatus::Text(int panel) const { return bar_->PanelText(panel); }

void CFrameStatus::Refresh() {
    bar_->SetPanelText(1, From1251(texts_[0]));
    bar_->SetPanelText(3, From1251(session_.locationText));
    // The bar's logged-in state follows whether the data module has a current user.
    bar_->SetLoggedIn(static_cast<bool>(data_.currentUser));
}

void CFrameStatus::SetText(int panel, const QString& text) {
    // Out-of-range panels are ignored. Refresh shows only texts_[0], as bar panel 1.
    if (panel < 0 || panel >= static_cast<int>(texts_.size())) return;
    texts_[static_cast<size_t>(panel)] = To1251(text);
    Refresh();
}

void CFrameStatus::BrowserText(const QString& text) {
    // An empty text sets the plain title, without the trailing space of the initial value.
    texts_[0] = text.isEmpty() ? std::string(kTitle) : To1251(text);
    Refresh();
}

void CFrameStatus::DownloadBegin() {
    // The x position is the width of panels 0 and 1 minus 122: with panels 200 and 150 wide, the
    // animation sits at x 228 and y 3.
    progress_->move(bar_->PanelRect(0).width() + bar_->PanelRect(1).width() - 222 + 100, 3);
    progress_->show();
}

void CFrameStatus::DownloadComplete() { progress_->hide(); }

void CFrameStatus::UpdateCharacter() {
    // std::lround rounds halves away from zero, so 12.5 HP shows as 13.
    const long hp = std::lround(session_.hpShown), mana = std::lround(session_.manaShown);
    bar_->SetPanelText(5, QStringLiteral("H: %1/M: %2").arg(hp).arg(mana));
    tray_->SetHint(QStringLiteral("Quovant III\r\nHP: %1/Mana: %2").arg(hp).arg(mana));
}

void CFrameStatus::ApplyProgramName() {
    // The name reaches the desktop through the main window's caption, which begins with it,
    // and the notification area's hint. It is not the toolkit's display name: that would be
    // appended to every window's caption ("Quovant - Столица — Quovant", "Настройки — Quovant").
    tray_->SetHint(QString::fromUtf8(settings_.progName.c_str()));
}

void CFrameStatus::ApplyProgramIcon() {
    // The icon chosen in the settings (0 ... 5) replaces the installed one for the windows and
    // the notification area; -1 keeps the installed one.
    if (installedIcon_.isNull()) installedIcon_ = QApplication::windowIcon();
    QIcon icon = installedIcon_;
    if (settings_.programicon >= 0) {
        const QIcon chosen = CImageListIcons::Icon(data_, "IconList", settings_.programicon);
        // A setting with no matching icon in the image list keeps the installed icon.
        if (!chosen.isNull()) icon = chosen;
    }
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
    // The tray always gets an icon: the style's computer icon when neither a chosen nor an
    // installed one exists.
    if (tray_) tray_->SetIcon(icon.isNull() ? window_.style()->standardIcon(QStyle::SP_ComputerIcon) : icon);
}

void CFrameStatus::Button(int button) {
    switch (button) {
    case 1:
        Windows().Open("TBufFrm");
        break;
    case 2: {
        TWBrowser* browser = mainBrowser_();
        if (!browser) break;
        // The script's result arrives later. QPointer becomes null if the window is destroyed in
        // the meantime, and the callback then stores nothing.
        QPointer<QMainWindow> alive(&window_);
        browser->EvalScript(
            QStringLiteral("(function(){try{return top.frames['bottom'].document.F1.text.value;}catch(e){return '';}})()"),
            [this, alive](const QVariant& v) {
                // The text is stored in cp1251 so that button 3 can pass it to AppendToChatLine
                // unchanged.
                if (alive) chatLineCopy_ = To1251(v.toString());
            });
        break;
    }
    case 3:
        // Nothing is appended until button 2 has stored a non-empty line.
        if (!chatLineCopy_.empty()) frame_.AppendToChatLine(chatLineCopy_);
        break;
    case 4:
        // The notify script runs only with a current user; otherwise the warning is shown instead.
        if (data_.currentUser)
            frame_.RunScript("top.QV.Notify.Show()");
        else
            ShowWarning("Необходимо войти в БК!");
        break;
    default:
        break;
    }
}

}  // namespace qv
