#pragma once
// The smiley window: the smileys of the data module's table as picture buttons. Choosing one
// appends its code (":name:") to the chat line, or, opened for a forum page, hands it to that
// page's QVAddSmile.

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QGridLayout;
class QNetworkAccessManager;
class QToolButton;

namespace qv {

class IFrame;
class TQV;

class TspBrowser : public QWidget {
    Q_OBJECT
public:
    TspBrowser(TQV& data, IFrame& frame, QWidget* parent = nullptr);

    // Where a chosen smiley goes: the chat line, or the forum page in the active tab.
    void SetForumMode(bool forum) { forum_ = forum; }
    bool ForumMode() const { return forum_; }

    // The smiley codes shown, in table order.
    std::vector<std::string> Codes() const;
    QToolButton* Button(int i) const { return buttons_[static_cast<size_t>(i)]; }
    // What choosing smiley i does.
    void Choose(int i);

private:
    void LoadPicture(QToolButton* button, const std::string& name, int width, int height);

    IFrame& frame_;
    bool forum_ = false;
    std::vector<std::string> names_;
    std::vector<QToolButton*> buttons_;
    QNetworkAccessManager* network_;
};

}  // namespace qv
