#pragma once
// The program's icon in the notification area: its tip (changed only when it differs and is
// shorter than 128 characters), its menu and the codes that say which mouse event restores
// the program and which opens the menu.

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <optional>

class QMenu;

namespace qv {

class TMyTrayIcon : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxTip = 128;
    // Codes: 0 click, 1 any double click, 2 any button, 4 left up, 5 left double click,
    // 6 right up, 7 right double click.
    explicit TMyTrayIcon(QObject* parent = nullptr);

    void SetVisible(bool visible);
    bool Visible() const { return visible_; }
    // False (the old tip stays) when the text is 128 characters or longer.
    bool SetHint(const QString& text);
    const QString& Hint() const { return hint_; }
    void SetIcon(const QIcon& icon);
    void SetMenu(QMenu* menu);
    QMenu* Menu() const { return menu_; }
    void SetRestoreCode(int code) { restoreCode_ = code; }
    void SetMenuCode(int code) { menuCode_ = code; }
    // What the icon does for a mouse event (the tray reports them as activation reasons).
    void Activated(QSystemTrayIcon::ActivationReason reason);
    QSystemTrayIcon& Icon() { return icon_; }

    std::function<void()> OnRestore;

    // Whether the desktop shows tray icons at all (stock GNOME does not); a program hidden into
    // a tray that is not there could never be brought back. Tests may decide it.
    static bool SystemTrayAvailable();
    static void OverrideAvailability(std::optional<bool> available);

private:
    static bool Matches(int code, QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon icon_;
    QMenu* menu_ = nullptr;
    QString hint_;
    bool visible_ = false;
    int restoreCode_ = 1;
    int menuCode_ = 8;
};

}  // namespace qv
