/*
 * Registers the game menu's windows. Each entry has a factory that builds its window on the main
 * frame's widget, and most have a second function that runs it with the call's arguments. The
 * script and zoom dialogs read an argument, and on accept write the result back into the same
 * arguments. The navigator gets callbacks for the current location and for random text. The four
 * order-office entries share one form class, described by a static table, and the statistics rows
 * are recounted each time the statistics window asks.
 */
#include <cstdio>
#include <filesystem>

#include "battles/CBattleDiary.h"
#include "battles/CBattleTemplateStore.h"
#include "core/CAccountStore.h"
#include "core/Deployment.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "model/GameSession.h"
#include "windows/IFrame.h"
#include "windows/RegisterAllWindows.h"
#include "windows/WindowContext.h"
#include "windows/WindowRegistry.h"
#include "windows/game/TAboutBox.h"
#include "windows/game/TCustomZoomFrm.h"
#include "windows/game/TJSRuner.h"
#include "windows/game/TMagLogin.h"
#include "windows/game/TOrderOfficeForm.h"
#include "windows/game/TPriceCalc.h"
#include "windows/game/TStatistics.h"
#include "windows/game/TToolBarCustomize.h"
#include "windows/game/TprodComplect.h"
#include "windows/game/TnavFrm.h"

namespace qv {

namespace {

QString U(const std::string& s) { return QString::fromUtf8(s.c_str()); }

// Files and bytes below a folder (0 when it is missing).
std::pair<long long, long long> FolderSize(const std::string& folder) {
    // The error_code forms make a missing or unreadable folder end the loop and return the counts
    // so far instead of throwing.
    std::error_code ec;
    long long files = 0, bytes = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Only regular files count; folders and other entries are skipped but still walked into.
        if (!it->is_regular_file(ec)) continue;
        ++files;
        bytes += static_cast<long long>(it->file_size(ec));
    }
    return {files, bytes};
}

// Counts every child node, not only elements.
int Children(pugi::xml_node node) {
    int n = 0;
    for (pugi::xml_node c : node.children()) (void)c, ++n;
    return n;
}

TStatistics::Rows StatisticsRows(WindowContext& context) {
    TStatistics::Rows rows;
    rows.emplace_back(QStringLiteral("Учётных записей"),
                      QString::number(CAccountStore(context.data.usersDocument).Count()));
    rows.emplace_back(QStringLiteral("Шаблонов заявок"),
                      QString::number(CBattleTemplateStore(context.data.usersDocument).Count()));
    // The diary row appears only when the context has a diary.
    if (context.diary) rows.emplace_back(QStringLiteral("Дней в дневнике поединков"), QString::number(Children(context.diary->Root())));
    const auto logs = FolderSize(context.settings.programFolder + "chatlog");
    rows.emplace_back(QStringLiteral("Файлов логов чата"), QString::number(logs.first));
    const auto cache = FolderSize(context.settings.cacheDir);
    rows.emplace_back(QStringLiteral("Картинок в кэше"), QString::number(cache.first));
    // Rounded up to whole kilobytes: 0 bytes gives 0, 1 to 1024 give 1, and 1025 gives 2.
    rows.emplace_back(QStringLiteral("Размер кэша картинок, КБ"), QString::number((cache.second + 1023) / 1024));
    return rows;
}

// The cast is unchecked, so the widget must be the one built by the same registration's factory.
template <class T>
bool Exec(QWidget& w) { return static_cast<T&>(w).exec() == QDialog::Accepted; }

}  // namespace

void RegisterGameWindows(WindowRegistry& registry, WindowContext& context) {
    // The parent is read once, here, and every window below is built on it.
    QWidget* parent = context.frame.FrameWidget();
    registry.Register("TMagLogin", [parent] { return new TMagLogin(parent); });
    registry.Register(
        "TprodComplect", [parent, &context] { return new TprodComplect([&context] { return context.data.currentUser; }, parent); },
        [](QWidget& w, WindowArgs&) { return Exec<TprodComplect>(w); });
    registry.Register("TJSRuner", [parent] { return new TJSRuner(parent); }, [](QWidget& w, WindowArgs& args) {
        auto& runner = static_cast<TJSRuner&>(w);
        // The dialog opens with the script passed in. On accept the edited text replaces it in
        // args and the call returns true; cancel leaves args alone and returns false.
        runner.SetScript(U(args["script"]));
        if (runner.exec() != QDialog::Accepted) return false;
        args["script"] = runner.Script().toUtf8().toStdString();
        return true;
    });
    registry.Register("TCustomZoomFrm", [parent] { return new TCustomZoomFrm(parent); }, [](QWidget& w, WindowArgs& args) {
        auto& zoom = static_cast<TCustomZoomFrm&>(w);
        // atoi gives 0 for empty or non-numeric text, which SetPercent raises to the minimum of
        // 25.
        zoom.SetPercent(std::atoi(args["zoom"].c_str()));
        if (zoom.exec() != QDialog::Accepted) return false;
        args["zoom"] = std::to_string(zoom.Percent());
        return true;
    });
    registry.Register("TAboutBox", [parent, &context] { return new TAboutBox(U(Hosts().aboutHost), parent); },
                      [](QWidget& w, WindowArgs&) { return Exec<TAboutBox>(w); });
    registry.Register("TPriceCalc", [parent] { return new TPriceCalc(parent); });
    registry.Register("TStatistics", [parent, &context] {
        return new TStatistics([&context] { return StatisticsRows(context); }, parent);
    });
    registry.Register("TToolBarCustomize", [parent] { return new TToolBarCustomize(parent); },
                      [](QWidget& w, WindowArgs&) { return Exec<TToolBarCustomize>(w); });

    // The navigator. Opened with "move" it only hears the page call QVMoveAllow.
    registry.Register(
        "TnavFrm",
        [parent, &context] {
            return new TnavFrm(
                context.data.navigationDocument.root, [&context] { return context.session.locationText; },
                [&context] {
                    char text[32];
                    // The random number divided by 32767 and printed with ten decimals, so 16383
                    // gives "0.4999847408" and 32767 gives "1.0000000000".
                    std::snprintf(text, sizeof text, "%.10f", context.settings.NextRandom() / 32767.0);
                    return std::string(text);
                },
                context.frame, parent);
        },
        [](QWidget& w, WindowArgs& args) {
            auto& navigator = static_cast<TnavFrm&>(w);
            // With "move" in args the navigator only hears MoveAllowed and is not shown; otherwise
            // it is filled and brought to the front.
            if (args.count("move")) {
                navigator.MoveAllowed();
                return true;
            }
            navigator.Fill();
            navigator.show();
            navigator.raise();
            navigator.activateWindow();
            return true;
        });

    // The order office's windows.
    auto report = [&context](const std::string& text) { context.frame.AddEvent(text); };
    struct Office {
        const char* name;
        const char* title;
        const char* purpose;
        bool modal;
    };
    // The table is static, so the &o each lambda keeps still points at a live entry when the
    // windows are built long after this function returns.
    static const Office offices[] = {
        {"TRobocopFrm", "ОПЧ: Нубы",
         "Разбор новичков: персонажи из списка on-line, подходящие под правила канцелярии, "
         "отправляются на проверку в канцелярию ордена.", false},
        {"TOrvSortZodiac", "ОПЧ: Сортировка по зодиакам",
         "Сортировка проверяемых персонажей по знакам зодиака для распределения проверок между модераторами.", false},
        {"TOrvAutoIpol", "Авто-Интерпол",
         "Автоматический запрос в канцелярию ордена о персонажах, появляющихся в чате.", false},
        {"TOrvOfficePassword", "Настройки канцелярии",
         "Вход в службу канцелярии ордена: логин и пароль модератора для работы с её инструментами.", true},
    };
    for (const Office& o : offices) {
        registry.Register(
            o.name,
            [parent, report, &o] {
                // The object name is taken as Latin-1, while the title and purpose text are UTF-8.
                return new TOrderOfficeForm(QString::fromLatin1(o.name), QString::fromUtf8(o.title),
                                            QString::fromUtf8(o.purpose), report, parent);
            },
            [&o](QWidget& w, WindowArgs&) {
                auto& form = static_cast<TOrderOfficeForm&>(w);
                // Of the four, only the password entry is modal and returns the dialog's result;
                // the others show without blocking and return true.
                if (o.modal) return form.exec() == QDialog::Accepted;
                form.show();
                form.raise();
                form.activateWindow();
                return true;
            });
    }
}

}  // namespace qv
