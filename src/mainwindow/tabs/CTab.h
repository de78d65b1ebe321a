#pragma once
// One tab of the strip: its caption and its browser. Its place and flags live in the bar's
// layout at the same index.

#include <QString>

namespace qv {

class TWBrowser;

class CTab {
public:
    CTab(TWBrowser* browser, const QString& caption) : browser_(browser), caption_(caption) {}

    TWBrowser* Browser() const { return browser_; }
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption) { caption_ = caption; }
    // The caption shown for a new tab.
    static QString NewCaption();

private:
    TWBrowser* browser_;
    QString caption_;
};

}  // namespace qv
