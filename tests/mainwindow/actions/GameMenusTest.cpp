// The menus that game data fills (quick use, battle templates, the character and moderator
// menus) and the navigator's page call, on a real frame with data of its own.
#include "mainwindow/actions/ActionsFixture.h"

namespace qv {

using namespace actions_test;

// Every slot runs on the one frame that initTestCase starts, so session fields, moderator flags
// and the recording page carry over from slot to slot; the slots that set templates, page effects
// or moderator flags undo them at their end.
class GameMenusTest : public QObject, FrameFixture {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The frame is started once for all slots, and QVERIFY stops the run here if the fixture
        // did not build the action set, since every slot goes through actions_.
        StartFrame();
        QVERIFY(actions_);
    }
    void cleanupTestCase() { StopFrame(); }

    void QuickUseMenusFillFromTheCurrentUser() {
        // No user has entered yet, so each quick-use menu's bar entry starts hidden; the menu name
        // is the failure message.
        for (const char* m : {"Поединки", "Комплекты", "Эликсиры", "Магия", "Приёмы", "Животное"})
            QVERIFY2(!actions_->Menus().Menu(U(m))->menuAction()->isVisible(), m);
        // The first user of the users section gets one child list per menu; the empty priems list
        // is what keeps the tricks menu hidden below.
        pugi::xml_node user = TQV::Section(data_->usersDocument, "users").first_child();
        List(user, "complects", {{{"caption", "Боевой"}, {"id", "1001"}}, {{"caption", "Мирный"}, {"id", "1002"}}});
        List(user, "priems", {});
        // The two elixirs share one name, so they end up as one item: the second entry later
        // checks a size of 1, and the item text carries 15 sips.
        List(user, "elixirs", {{{"img", "str"}, {"name", "Эликсир силы (x5)"}, {"durability", "1/3"}},
                               {{"img", "str"}, {"name", "Эликсир силы (x5)"}, {"durability", "2/3"}}});
        // The 0/10 durability shows as "(кастов 10)"; with an action attribute, the spell's item
        // is enabled.
        List(user, "magic", {{{"img", "fire"}, {"name", "Огненный шар"}, {"durability", "0/10"}, {"action", "2"}, {"param1", "t"}}});
        // Stuff entries join the magic menu after the spells; this one has no action attribute, so
        // its item is disabled.
        List(user, "stuff", {{{"img", "key"}, {"name", "Ключ"}, {"durability", "0/1"}}});
        List(user, "PetFoods", {{{"href", "/main.pl?pet=1&eat=pet&id=5"}}});
        // CharacterEntered builds the menus from data_->currentUser, so the user must be set
        // first.
        data_->currentUser = user;
        actions_->CharacterEntered();

        // After the sets comes a separator and the take-everything-off item.
        QCOMPARE(ItemTexts(actions_->Menus().Menu(QStringLiteral("Комплекты"))),
                 (QStringList{QStringLiteral("Боевой"), QStringLiteral("Мирный"), QStringLiteral("-"),
                              QStringLiteral("Снять всё ...")}));
        QVERIFY(actions_->Menus().Menu(QStringLiteral("Комплекты"))->menuAction()->isVisible());
        QVERIFY(actions_->Menus().Menu(QStringLiteral("Поединки"))->menuAction()->isVisible());
        QVERIFY(!actions_->Menus().Menu(QStringLiteral("Приёмы"))->menuAction()->isVisible());  // no trick sets
        QCOMPARE(ItemTexts(actions_->Menus().Menu(QStringLiteral("Эликсиры"))).first(), QStringLiteral("Эликсир силы  (глотков 15)"));
        QMenu* magic = actions_->Menus().Menu(QStringLiteral("Магия"));
        QVERIFY(magic->menuAction()->isVisible());
        // The spell comes first and the stuff item second, as the magic and stuff lists are read
        // in that order.
        const QList<QAction*> spells = magic->actions();
        QCOMPARE(spells[0]->text(), QStringLiteral("Огненный шар (кастов 10)"));
        QVERIFY(spells[0]->isEnabled());
        QCOMPARE(spells[1]->text(), QStringLiteral("Ключ (кастов 1)"));
        QVERIFY(!spells[1]->isEnabled());  // no action attribute
        QVERIFY(user.child("magicComplect"));  // made for the cast-set editor
        QVERIFY(actions_->Menus().Menu(QStringLiteral("Животное"))->menuAction()->isVisible());
        // Run-time items join the action list after the designed ones.
        QVERIFY(actions_->Actions().contains(spells[0]));

        // A second entry rebuilds instead of adding.
        actions_->CharacterEntered();
        // The elixir menu still holds one item, so the second CharacterEntered replaced the items
        // and did not append to them.
        QCOMPARE(ItemTexts(actions_->Menus().Menu(QStringLiteral("Эликсиры"))).size(), 1);

        // The frame is shown so the popups have a place on screen; each qWait lets a popup paint
        // before its screenshot.
        frame_->show();
        QMenu* menu = actions_->Menus().Menu(QStringLiteral("Эликсиры"));
        menu->popup(frame_->mapToGlobal(QPoint(200, 20)));
        QTest::qWait(100);
        test::SaveScreenshot(*menu, QStringLiteral("menu_elixirs"));
        menu->hide();
        QMenu* file = actions_->Menus().Menu(QStringLiteral("Файл"));
        file->popup(frame_->mapToGlobal(QPoint(0, 20)));
        QTest::qWait(100);
        test::SaveScreenshot(*file, QStringLiteral("menu_file"));
        file->hide();
        test::SaveScreenshot(*frame_, QStringLiteral("frame_menubar"));
    }

    // The main browser shows the recording page (cleared when it is already there).
    bool ShowRecordingPage() {
        // If qvPosts already exists, the recording page is loaded, so only its two arrays are
        // emptied; otherwise the page is loaded with the game host as base URL.
        QWebEnginePage* page = frame_->MainBrowser()->Page();
        if (Eval(page, QStringLiteral("typeof window.qvPosts")).toString() == QStringLiteral("object"))
            return Eval(page, QStringLiteral("qvPosts=[];qvChat=[];true")).toBool();
        QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
        page->setHtml(QString::fromLatin1(kRecordingPage),
                      QUrl(QStringLiteral("http://capital.%1/").arg(U(Hosts().Domain1().c_str()))));
        // Fails when loading takes over 30 s or when the loaded page did not define qvPosts.
        return loaded.wait(30000) && Eval(page, QStringLiteral("typeof window.qvPosts")).toString() == QStringLiteral("object");
    }
    // The posts recorded once count of them arrived (a further round trip lets any later one in).
    QVariantList WaitPosts(int count) {
        QWebEnginePage* page = frame_->MainBrowser()->Page();
        (void)QTest::qWaitFor([&] { return Eval(page, QStringLiteral("qvPosts.length")).toInt() >= count; }, 10000);
        return Eval(page, QStringLiteral("qvPosts")).toList();
    }
    QString GameHostAddress(const char* path) const {
        return QStringLiteral("http://capital.%1%2").arg(U(Hosts().Domain1().c_str()), U(path));
    }

    void BattleTemplateItemsPostTheirRequest() {
        // The templates live in the users document's battleShablons section, and AccountsChanged
        // rebuilds the battle menu from them.
        CBattleTemplates templates(TQV::Section(data_->usersDocument, "battleShablons"));
        BattleTemplate group;
        group.caption = "Группа на вечер";
        group.type = BattleTemplate::kGroup;
        group.startTime = 1;    // 600 s
        group.TimeOut = 2;      // 3 min
        group.myTeamLevel = 1;
        group.myTeamCount = 3;
        group.TeamLevel = 7;    // past the list: 99
        group.TeamCount = 4;
        group.comment = "Бой до конца";
        // Kulak is posted as k=1; chaos leaves it unset and posts k=0.
        group.Kulak = true;
        BattleTemplate chaos;
        chaos.caption = "Хаос";
        chaos.type = BattleTemplate::kChaotic;
        // TimeOut 4 is posted as timeout 5.
        chaos.TimeOut = 4;
        chaos.myTeamLevel = 2;  // level 6
        chaos.nLogin = 1;
        // Invisible is posted as mut_hidden=on.
        chaos.Invisible = true;
        templates.Add(group);
        templates.Add(chaos);
        actions_->AccountsChanged();

        // The stored templates sit between the request submenu and the fixed items.
        QMenu* battles = actions_->Menus().Menu(QStringLiteral("Поединки"));
        QCOMPARE(ItemTexts(battles),
                 (QStringList{QStringLiteral("Заявки"), QStringLiteral("-"), QStringLiteral("Группа на вечер"), QStringLiteral("Хаос"),
                              QStringLiteral("-"), Plain(actions_->Action(QStringLiteral("Action14"))->text()), QStringLiteral("Настройка"),
                              QStringLiteral("Дневник поединков")}));
        // Indices 2 and 3 are the two templates, after the request submenu and the separator.
        QAction* groupItem = battles->actions()[2];
        QAction* chaosItem = battles->actions()[3];
        // Items made at run time carry their menu's category, like the designed actions do.
        QCOMPARE(groupItem->property("category").toString(), QStringLiteral("Поединки"));
        QVERIFY(actions_->Actions().contains(groupItem));

        QVERIFY(ShowRecordingPage());
        // The session feeds each post: sd4 becomes my_id, and mainFrameName becomes the form's
        // target.
        objects_->Session().cityName = "capital";
        objects_->Session().sd4 = "d4711";
        objects_->Session().mainFrameName.clear();
        groupItem->trigger();  // the game's frameset is not known yet: nothing is posted
        objects_->Session().mainFrameName = "main";
        groupItem->trigger();
        chaosItem->trigger();
        // Three triggers but two posts expected: the size check proves that the trigger without a
        // frame name sent nothing.
        const QVariantList posts = WaitPosts(2);
        QCOMPARE(posts.size(), 2);
        for (const QVariant& post : posts) {
            QCOMPARE(post.toMap().value(QStringLiteral("action")).toString(), GameHostAddress("/zayavka.pl"));
            QCOMPARE(post.toMap().value(QStringLiteral("target")).toString(), QStringLiteral("main"));
        }
        using F = QStringList;
        // Fields are compared as name/value pairs in posting order; the group's TeamLevel 7 is
        // sent as levellogin2 99.
        QCOMPARE(Fields(posts[0]),
                 (QList<F>{F{"level", "group"}, F{"my_id", "d4711"}, F{"timeout", "3"}, F{"startime", "600"},
                           F{"nlogin1", "3"}, F{"levellogin1", "1"}, F{"nlogin2", "4"}, F{"levellogin2", "99"}, F{"k", "1"},
                           F{"cmt", QStringLiteral("Бой до конца")}, F{"open", QStringLiteral("Начнем месилово! :)")}}));
        QCOMPARE(Fields(posts[1]),
                 (QList<F>{F{"level", "haos"}, F{"my_id", "d4711"}, F{"startime2", "300"}, F{"timeout", "5"},
                           F{"levellogin1", "6"}, F{"k", "0"}, F{"nlogin", "1"}, F{"mut_hidden", "on"},
                           F{"open", QStringLiteral("Подать заявку")}, F{"cmt", ""}, F{"all", "0"}}));

        // Removing a template removes its item.
        templates.Remove(0);
        actions_->AccountsChanged();
        // With the first template gone, Хаос moves up to index 2 and the separator follows it.
        QCOMPARE(ItemTexts(battles).mid(2, 2), (QStringList{QStringLiteral("Хаос"), QStringLiteral("-")}));
        // The second removal empties the store, so later slots see no stored templates.
        templates.Remove(0);
        actions_->AccountsChanged();
    }

    void CharacterMenuPopup() {
        CChatHandler* chat = frame_->Chat();
        // Names are converted with Cp1251::FromUtf8 because the session and chat fields are filled
        // in that encoding.
        const std::string self = Cp1251::FromUtf8("Ветерок"), other = Cp1251::FromUtf8("Сова");
        objects_->Session().characterName = self;
        objects_->Session().sd4 = "d4711";
        objects_->Session().mainFrameName = "main";
        chat->menuChatText = Cp1251::FromUtf8("[Сова] привет");
        // The info item is language text 548 followed by the target's name.
        const QString info = U(LangText(548).c_str()) + QStringLiteral("Сова");
        const QStringList common = {info, QStringLiteral("Анализ поединков ..."), QStringLiteral("-"),
                                    QStringLiteral("Магический каст..."), QStringLiteral("Передача предметов ..."),
                                    QStringLiteral("-"), QStringLiteral("В контакты ..."), QStringLiteral("В игнор ..."),
                                    QStringLiteral("БК в игнор"), QStringLiteral("-"), QStringLiteral("Копировать ..."),
                                    QStringLiteral("-"), QStringLiteral("Рейтинг торговца ...")};
        const QStringList first = {QStringLiteral("Общее сообщение ..."), QStringLiteral("Приват ..."),
                                   QStringLiteral("Отдельная вкладка ...")};
        const QStringList durations = {QStringLiteral("15 мин"), QStringLiteral("30 мин"), QStringLiteral("1 час"),
                                       QStringLiteral("2 часа"), QStringLiteral("3 часа"), QStringLiteral("6 часов"),
                                       QStringLiteral("12 часов"), QStringLiteral("Сутки")};
        // Finds a submenu by exact title and returns null when the popup has none, which the loop
        // below uses to check that moderator submenus are absent.
        auto submenu = [](QMenu* popup, const QString& title) -> QMenu* {
            for (QAction* a : popup->actions())
                if (a->menu() && a->text() == title) return a->menu();
            return nullptr;
        };

        struct Case {
            const char* what;
            bool moderator;
            bool atSelf;
        };
        // Player at another, moderator at another, and moderator at themself: these cover both the
        // extra moderator items and the disabled submenus.
        const Case cases[] = {{"player", false, false}, {"moderator", true, false}, {"moderator at self", true, true}};
        for (const Case& c : cases) {
            ModeratorFlags flags;
            flags.moderator = c.moderator;
            flags.lightModerator = c.moderator;
            chat->moderator = flags;
            chat->menuTarget = c.atSelf ? self : other;
            // Build returns a new menu owned here by unique_ptr, so each case's popup is deleted
            // before the next one is built.
            std::unique_ptr<QMenu> popup(actions_->CharacterMenus().Build(chat->BuildMenu(), *chat, frame_.get()));
            QStringList expected = first;
            if (c.moderator)
                expected << QStringLiteral("-") << QStringLiteral("Молчанка") << QStringLiteral("-") << QStringLiteral("Форумка")
                         << QStringLiteral("-") << QStringLiteral("Авто-пост в топик ZID");
            expected << QStringLiteral("-") << common;
            // At self, the info item names Ветерок instead of Сова.
            if (c.atSelf) expected.replaceInStrings(QStringLiteral("Сова"), QStringLiteral("Ветерок"));
            QCOMPARE(ItemTexts(popup.get()), expected);
            for (const QString& title : {QStringLiteral("Молчанка"), QStringLiteral("Форумка")}) {
                QMenu* sub = submenu(popup.get(), title);
                QCOMPARE(sub != nullptr, c.moderator);
                if (!sub) continue;
                QCOMPARE(ItemTexts(sub), durations);
                QCOMPARE(sub->isEnabled(), !c.atSelf);  // no silence for oneself
            }
        }

        // A duration item posts the silence to the moderator's page: its minutes by position.
        struct Silence {
            const char* submenu;
            int item;
            bool light;
            const char* field;
            const char* minutes;
            const char* page;
        };
        // The item position picks the minutes: Форумка item 1 is "30 мин", giving 30, and Молчанка
        // item 7 is "Сутки", giving 24 × 60 = 1440; light moderation posts fsilence to light.pl,
        // dark moderation posts silence to dark.pl.
        const Silence silences[] = {{"Форумка", 1, true, "fsilence", "30", "/light.pl?qvpost=1"},
                                    {"Молчанка", 7, false, "silence", "1440", "/dark.pl?qvpost=1"}};
        // Clears the posts left by the battle slot, so the two silences are posts 0 and 1.
        QVERIFY(ShowRecordingPage());
        chat->menuTarget = other;
        for (const Silence& sc : silences) {
            ModeratorFlags flags;
            flags.moderator = true;
            flags.lightModerator = sc.light;
            flags.darkModerator = !sc.light;
            chat->moderator = flags;
            std::unique_ptr<QMenu> popup(actions_->CharacterMenus().Build(chat->BuildMenu(), *chat, frame_.get()));
            // The item is triggered without the menu ever being shown.
            submenu(popup.get(), U(sc.submenu))->actions()[sc.item]->trigger();
        }
        const QVariantList posts = WaitPosts(2);
        QCOMPARE(posts.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QString action = posts[i].toMap().value(QStringLiteral("action")).toString();
            QVERIFY2(action.startsWith(GameHostAddress("/")) && action.endsWith(U(silences[i].page)), qPrintable(action));
            QCOMPARE(Fields(posts[i]), (QList<QStringList>{{U(silences[i].field), QStringLiteral("Сова")},
                                                           {QStringLiteral("time"), U(silences[i].minutes)},
                                                           {QStringLiteral("sd4"), QStringLiteral("d4711")}}));
        }

        // Battle analysis hands the name to the log analyser; the trade rating looks the name up
        // and says in the chat how that went (offline here: the loading error line).
        WindowArgs analyzerArgs;
        // The window is registered with a factory for the widget and a callback that copies the
        // args it is given, so the test can read the login handed over.
        Windows().Register("TLogAnalyzerFrm", [] { return new QWidget(); }, [&](QWidget&, WindowArgs& args) {
            analyzerArgs = args;
            return true;
        });
        // Empty flags make this the player's popup.
        chat->moderator = {};
        std::unique_ptr<QMenu> popup(actions_->CharacterMenus().Build(chat->BuildMenu(), *chat, frame_.get()));
        QAction* analysis = nullptr;
        QAction* rating = nullptr;
        for (QAction* a : popup->actions()) {
            if (a->text() == QStringLiteral("Анализ поединков ...")) analysis = a;
            if (a->text() == QStringLiteral("Рейтинг торговца ...")) rating = a;
        }
        QVERIFY(analysis && rating);
        analysis->trigger();
        QCOMPARE(QString::fromStdString(analyzerArgs["login"]), QStringLiteral("Сова"));
        rating->trigger();
        QWebEnginePage* page = frame_->MainBrowser()->Page();
        // Offline, the rating lookup writes exactly one chat line; the wait is up to 30 s.
        QVERIFY(QTest::qWaitFor([&] { return Eval(page, QStringLiteral("qvChat.length")).toInt() == 1; }, 30000));
        QVERIFY2(Eval(page, QStringLiteral("qvChat[0]")).toString().contains(QStringLiteral("Ошибка при загрузке")),
                 qPrintable(Eval(page, QStringLiteral("qvChat[0]")).toString()));

        // The moderator's popup as a player sees it.
        ModeratorFlags flags;
        flags.moderator = flags.lightModerator = true;
        chat->moderator = flags;
        frame_->show();
        // Held as a raw pointer, not a unique_ptr, because closing it at the end disposes of it.
        QMenu* shown = actions_->CharacterMenus().Build(chat->BuildMenu(), *chat, frame_.get());
        shown->popup(frame_->mapToGlobal(QPoint(100, 60)));
        QTest::qWait(100);
        test::SaveScreenshot(*shown, QStringLiteral("character_menu_moderator"));
        QMenu* silenceMenu = submenu(shown, QStringLiteral("Молчанка"));
        // The silence submenu is popped at the parent's right edge so it can be captured on its
        // own.
        silenceMenu->popup(shown->mapToGlobal(QPoint(shown->width(), 40)));
        QTest::qWait(100);
        test::SaveScreenshot(*silenceMenu, QStringLiteral("character_menu_silence"));
        silenceMenu->hide();
        shown->close();  // deletes itself
        // Clears the flags so later slots start as a player.
        chat->moderator = {};
    }

    void ModeratorMenuOnlyForModerators() {
        // Checks the menu bar's titles, not the action set, since the moderator menu is added to
        // and removed from the bar.
        auto hasModerator = [&] { return MenuTitles(frame_->menuBar()).contains(QStringLiteral("Модератор")); };
        actions_->CharacterEntered();
        QVERIFY(!hasModerator());
        QVERIFY(!frame_->Chat()->moderator.moderator);

        PageEffects light;
        light.alignValue = 1.5;
        // A page effect with alignValue 1.5 is what turns on light moderation here, as the
        // lightModerator check below confirms.
        ApplyPageEffects(light, {}, nullptr);
        actions_->CharacterEntered();
        // Entering twice must still leave one Модератор title in the bar.
        actions_->CharacterEntered();  // added once
        const QStringList titles = MenuTitles(frame_->menuBar());
        QCOMPARE(titles.count(QStringLiteral("Модератор")), 1);
        QCOMPARE(titles.indexOf(QStringLiteral("Модератор")), CMenuLayout::kModeratorPosition);
        QVERIFY(frame_->Chat()->moderator.lightModerator);
        // The menu is taken from Menus() when it is registered there, and otherwise found by
        // object name among the bar's child menus.
        QCOMPARE(ItemTexts(actions_->Menus().Menu(QStringLiteral("Модератор")) ? actions_->Menus().Menu(QStringLiteral("Модератор"))
                                                                          : frame_->menuBar()->findChild<QMenu*>(QStringLiteral("Модератор"))),
                 (QStringList{QStringLiteral("ОПЧ: Нубы"), QStringLiteral("ОПЧ: Сортировка по зодиакам"),
                              QStringLiteral("Авто-Интерпол"), QStringLiteral("-"), QStringLiteral("Копировать ИСП в буфер"),
                              QStringLiteral("-"), QStringLiteral("Настройки")}));
        PageEffects none;
        none.alignValue = 0;
        // alignValue 0 undoes the light moderation for the slots after this one.
        ApplyPageEffects(none, {}, nullptr);
    }

    void NavigatorHearsThePageSayMoveOn() {
        QAction* navigator = actions_->Action(QStringLiteral("navigator"));
        QVERIFY(navigator);
        QCOMPARE(navigator->property("category").toString(), QStringLiteral("Навигация"));
        QMenu* menu = actions_->Menus().Menu(QStringLiteral("Навигация"));
        // The navigation menu opens with the return item, the navigator and a separator.
        QCOMPARE(ItemTexts(menu).mid(0, 3), (QStringList{QStringLiteral("Вернуться..."), Plain(navigator->text()), QStringLiteral("-")}));

        std::vector<WindowArgs> opened;
        // Each opening of TnavFrm records its args, so the count shows how many times the
        // navigator was opened.
        Windows().Register("TnavFrm", [] { return new QWidget(); }, [&opened](QWidget&, WindowArgs& args) {
            opened.push_back(args);
            return true;
        });
        ExtCall call;
        CExternalDispatch& external = frame_->MainBrowser()->External();
        // The page's call succeeds even with no navigator open, but it opens nothing.
        QVERIFY(external.Invoke("QVMoveAllow", {}, call));
        QVERIFY(opened.empty());  // no navigator yet: the page's call goes nowhere

        navigator->trigger();
        QCOMPARE(opened.size(), size_t(1));
        // Opened from the menu, the navigator gets no move argument; the page's next call opens it
        // with move "1".
        QVERIFY(!opened[0].count("move"));
        QVERIFY(external.Invoke("QVMoveAllow", {}, call));
        QCOMPARE(opened.size(), size_t(2));
        QCOMPARE(opened[1]["move"], std::string("1"));
    }
};

}  // namespace qv

QV_TEST_CLASS(qv::GameMenusTest)

#include "GameMenusTest.moc"
