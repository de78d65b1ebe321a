/*
 * A tool window of buttons, one per usable entry in the `smiles` table of the common document,
 * eight to a row. names_ and buttons_ grow together, so index i names the same smiley in both and
 * in Choose. Each button starts with its text code and fetches its picture over the network;
 * Choose sends the code to the chat line or, in forum mode, to the active tab's page.
 */
#include "windows/settings/TspBrowser.h"

#include <QGridLayout>
#include <cctype>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Deployment.h"
#include "core/TQV.h"
#include "windows/IFrame.h"

namespace qv {

namespace {
constexpr int kColumns = 8;
// Smiley names are word characters (the codes the game's pages replace are ":\w+:").
bool IsSmileyName(const std::string& name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_')) return false;
    return true;
}
}  // namespace

TspBrowser::TspBrowser(TQV& data, IFrame& frame, QWidget* parent)
    : QWidget(parent, Qt::Tool), frame_(frame), network_(new QNetworkAccessManager(this)) {
    setWindowTitle(QStringLiteral("Смайлики ... :-)"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(2);
    pugi::xml_node smiles = data.commonDocument.root.child("smiles");
    for (pugi::xml_node s : smiles.children()) {
        const std::string name = s.attribute("img").value();
        // An entry without a valid name or without both width and height is skipped and takes no
        // grid cell.
        if (!IsSmileyName(name) || !s.attribute("width") || !s.attribute("height")) continue;
        auto* button = new QToolButton(this);
        const QString code = QStringLiteral(":%1:").arg(QString::fromStdString(name));
        button->setText(code);
        button->setToolTip(code);
        button->setAccessibleName(code);
        button->setAutoRaise(true);
        const int i = static_cast<int>(buttons_.size());
        connect(button, &QToolButton::clicked, this, [this, i] { Choose(i); });
        // i counts the buttons made so far, e.g. i = 10 goes to row 1, column 2.
        grid->addWidget(button, i / kColumns, i % kColumns);
        names_.push_back(name);
        buttons_.push_back(button);
        LoadPicture(button, name, s.attribute("width").as_int(), s.attribute("height").as_int());
    }
}

void TspBrowser::LoadPicture(QToolButton* button, const std::string& name, int width, int height) {
    // Through the program's proxy, so the image cache answers what it holds.
    const QUrl url(QString::fromStdString("http://" + Hosts().imageHost + "/i/smile/" + name + ".gif"));
    QNetworkReply* reply = network_->get(QNetworkRequest(url));
    // On a failed request or unreadable data the button keeps its text code.
    connect(reply, &QNetworkReply::finished, button, [button, reply, width, height] {
        reply->deleteLater();
        QPixmap picture;
        if (reply->error() == QNetworkReply::NoError && picture.loadFromData(reply->readAll())) {
            button->setIcon(picture);
            // The table's size is used when both values are positive, otherwise the picture's own
            // size.
            button->setIconSize(width > 0 && height > 0 ? QSize(width, height) : picture.size());
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    });
}

std::vector<std::string> TspBrowser::Codes() const {
    std::vector<std::string> out;
    for (const std::string& n : names_) out.push_back(":" + n + ":");
    return out;
}

void TspBrowser::Choose(int i) {
    if (i < 0 || i >= static_cast<int>(names_.size())) return;
    const std::string code = ":" + names_[static_cast<size_t>(i)] + ":";
    // The name check keeps quotes out of the code, so it cannot end the script's string literal;
    // the call runs only when the page defines QVAddSmile.
    if (forum_)
        frame_.RunScriptInActiveTab("if(window.QVAddSmile)QVAddSmile('" + code + "');");
    else
        frame_.AppendToChatLine(code);
}

}  // namespace qv
