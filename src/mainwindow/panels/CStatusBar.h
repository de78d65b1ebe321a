#pragma once
// The main window's status bar, 22 pixels high: six panels (22, the rest, 60, 140, 20 and 100
// pixels wide) and five 18 x 18 pictures over them: the login state in panel 0, the three
// chat-line buttons in panel 2 and the effects button in panel 4 (its right-click menu is the
// chat menu). Panel 1 shows the status text, panel 3 the location, panel 5 hit points and mana.

#include <QStatusBar>
#include <array>
#include <functional>

namespace qv {

class CStatusTile;
class TQV;

class CStatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kHeight = 22;
    static constexpr std::array<int, 6> kWidths{22, 0, 60, 140, 20, 100};  // 0: the rest

    CStatusBar(const TQV& data, QWidget* parent = nullptr);

    void SetPanelText(int panel, const QString& text);
    QString PanelText(int panel) const;
    // The x and width of a panel at the bar's present width.
    QRect PanelRect(int panel) const;
    void SetButtonHint(int button, const QString& hint);
    void SetLoggedIn(bool on);
    bool LoggedIn() const { return loggedIn_; }
    void SetChatMenu(class QMenu* menu);
    CStatusTile* Tile(int image) const { return tiles_[static_cast<size_t>(image)]; }
    // Button 1 ... 4 was clicked.
    std::function<void(int)> OnButton;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceTiles();

    const TQV& data_;
    std::array<QString, 6> texts_;
    std::array<CStatusTile*, 5> tiles_{};
    bool loggedIn_ = false;
    bool loginShown_ = false;  // the login tile's picture is set
};

}  // namespace qv
