#pragma once
// The real main window, with data of its own (two accounts), that the action and menu tests run
// on, and the helpers they share.
#include <QAction>
#include <QToolBar>
#include <QMouseEvent>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QJsonDocument>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <iterator>
#include <QTest>

#include "battles/CBattleTemplates.h"
#include "browser/CBrowserProfile.h"
#include "browser/CExternalDispatch.h"
#include "browser/TWBrowser.h"
#include "browser/TWBrowserPage.h"
#include "chat/CChatHandler.h"
#include "core/CLocalizer.h"
#include "core/CResource.h"
#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/CoreTestUtil.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/CProgramObjects.h"
#include "mainwindow/TMainFrm.h"
#include "mainwindow/CLoginHandler.h"
#include "mainwindow/IBrowsingArea.h"
#include "mainwindow/actions/ActionIds.h"
#include "mainwindow/actions/CActionTable.h"
#include "mainwindow/actions/CCharacterMenu.h"
#include "mainwindow/actions/CFindBar.h"
#include "mainwindow/actions/CHelpPage.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/actions/CMainMenus.h"
#include "mainwindow/actions/CMenuLayout.h"
#include "mainwindow/actions/CQuickUseMenus.h"
#include "mainwindow/tabs/CTabBar.h"
#include "pages/PageEffectsApply.h"
#include "windows/WindowRegistry.h"
#include "windows/common/RecordingFrame.h"
#include "windows/common/WindowTestUtil.h"
#include "common/BrowserEval.h"
#include "common/TestRegistry.h"

namespace qv::actions_test {

using test::Eval;

inline QString U(const char* s) { return QString::fromUtf8(s); }

// A caption without its access key ("&Файл" → "Файл"; "&&" stays a plain "&").
inline QString Plain(QString text) {
    return text.replace(QStringLiteral("&&"), QString(QChar(1))).remove('&').replace(QChar(1), '&');
}

inline QStringList MenuTitles(QMenuBar* bar) {
    QStringList titles;
    for (QAction* a : bar->actions()) titles << Plain(a->text());
    return titles;
}

// A game page in the main browser with a frame called "main" whose form submissions are
// recorded instead of sent: what the frame posts into a named frame goes through such a form.
inline constexpr char kRecordingPage[] =
    "<html><body><script>window.qvPosts=[];window.qvChat=[];"
    "HTMLFormElement.prototype.submit=function(){var r={action:this.action,target:this.target,fields:[]};"
    "for(var i=0;i<this.elements.length;i++)r.fields.push([this.elements[i].name,this.elements[i].value]);"
    "qvPosts.push(r);};"
    "window.QV={addChat:function(line){qvChat.push(line);},addSys:function(){}};"
    "</script><iframe name=\"main\"></iframe></body></html>";

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// [[name, value], ...] as the recorded form had them.
inline QList<QStringList> Fields(const QVariant& post) {
    QList<QStringList> out;
    for (const QVariant& f : post.toMap().value(QStringLiteral("fields")).toList()) {
        const QVariantList pair = f.toList();
        out << QStringList{pair.value(0).toString(), pair.value(1).toString()};
    }
    return out;
}

inline QStringList ItemTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions())
        if (a->isVisible()) texts << (a->isSeparator() ? QStringLiteral("-") : Plain(a->text()));
    return texts;
}

// The frame and its data, made once for a test class (initTestCase) and dropped at its end.
struct FrameFixture {
    test::TempDir dir_;
    std::unique_ptr<TMyRegistry> settings_;
    std::unique_ptr<TQV> data_;
    std::unique_ptr<CProgramObjects> objects_;  // outlives the frame
    std::unique_ptr<TMainFrm> frame_;
    CMainActions* actions_ = nullptr;

    void AddUser(pugi::xml_node users, const char* login) {
        pugi::xml_node u = users.append_child("user");
        u.append_attribute("login").set_value(login);
        u.append_attribute("password").set_value("x");
    }
    pugi::xml_node List(pugi::xml_node user, const char* name,
                        std::initializer_list<std::initializer_list<std::pair<const char*, const char*>>> items) {
        pugi::xml_node list = user.append_child(name);
        for (const auto& attrs : items) {
            pugi::xml_node item = list.append_child("item");
            for (const auto& [k, v] : attrs) item.append_attribute(k).set_value(v);
        }
        return list;
    }

    void StartFrame() {
        settings_ = std::make_unique<TMyRegistry>(dir_.path(), true);
        CResource resources(QV_RESOURCES_DIR);
        data_ = std::make_unique<TQV>(*settings_, resources);
        pugi::xml_node users = TQV::Section(data_->usersDocument, "users");
        AddUser(users, "Ветерок");
        AddUser(users, "Сова");
        users.remove_attribute("active");
        users.append_attribute("active").set_value(1);
        objects_ = std::make_unique<CProgramObjects>(*settings_, *data_);
        frame_ = std::make_unique<TMainFrm>(*settings_, *data_, *objects_);
        actions_ = frame_->MainActions();
        frame_->Frame().AccountsChanged();
    }
    void StopFrame() {
        frame_.reset();
        objects_.reset();
        data_.reset();
        settings_.reset();
    }
};

}  // namespace qv::actions_test
