#pragma once
// The chat log viewer: the days that have a log file, as a tree year -> month -> day, beside
// the page library's chat.htm, which shows the chosen day's lines. The page and its browser are
// made when the window is first shown.

#include <QWidget>
#include <string>

#include "chat/CChatLogViewer.h"

class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

class TMyRegistry;

class CChatLog;
class TWBrowser;

class TChatView : public QWidget {
    Q_OBJECT
public:
    // folder: the chatlog folder; log: the writer, told to add today's file (may be null
    // while chat logging is off).
    // settings: its browser's options; folder: the chat log folder; log: today's log (may be null).
    TChatView(TMyRegistry& settings, const std::string& folder, CChatLog* log, QWidget* parent = nullptr);
    ~TChatView() override;

    // Adds a day file to the tree (the part after the last "/" or "\" is used).
    void AddFile(const std::string& fileName);
    // Shows a day: selects its node and reloads the page, which then receives the lines.
    bool ShowDay(const std::string& fileName);

    QTreeWidget* Tree() const { return tree_; }
    // The page's browser, made now if the window has not been shown yet.
    TWBrowser* Browser();
    bool HasBrowser() const { return browser_ != nullptr; }
    // The day whose lines the page shows or is about to show.
    const std::string& SelectedFile() const { return selectedFile_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MakeBrowser();
    QTreeWidgetItem* Child(QTreeWidgetItem* parent, const QString& text, const std::string& file);
    void DayClicked(QTreeWidgetItem* item);

    TMyRegistry& settings_;
    CChatLogViewer model_;
    CChatLog* log_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QSplitter* split_ = nullptr;
    TWBrowser* browser_ = nullptr;
    std::string selectedFile_;
};

}  // namespace qv
