// Qt's own texts in Russian, and what the start tells a player who has no terminal.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "core/MessageBoxes.h"
#include "qt/CQtTranslations.h"
#include "qt/CStartNotices.h"

namespace qv {
namespace {

// Each test builds its own QApplication and drops it at the end, since only one may exist at a
// time. The offscreen platform needs no display and LANG asks for Russian; argc and argv are
// static because QApplication keeps referring to them while it lives.
std::unique_ptr<QApplication> MakeApp() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("LANG", "ru_RU.UTF-8", 1);
    static int argc = 1;
    static char name[] = "qv_qt_tests";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

// Removes the '&' mnemonic markers, so "&Yes" compares as "Yes".
QString Plain(QString text) { return text.remove(QLatin1Char('&')); }

TEST(QtTranslations, BoxButtonsAndEditMenuReadRussian) {
    auto app = MakeApp();
    {
        QMessageBox before(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                           QMessageBox::Yes | QMessageBox::No);
        // The English baseline must hold first, or the Russian checks below would prove nothing
        // about Install.
        ASSERT_EQ(Plain(before.button(QMessageBox::Yes)->text()), QStringLiteral("Yes"))
            << "without the catalogues Qt speaks English";
    }
    const QStringList installed = CQtTranslations::Install(app.get());
    // Install returns the catalogues it loaded, which must be exactly the expected list; the
    // folder searched is printed on failure.
    EXPECT_EQ(installed, CQtTranslations::CatalogueNames()) << CQtTranslations::Folder().toStdString();

    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                    QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(Plain(box.button(QMessageBox::Yes)->text()), QStringLiteral("Да"));
    EXPECT_EQ(Plain(box.button(QMessageBox::No)->text()), QStringLiteral("Нет"));
    QMessageBox ok(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("q"),
                   QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(Plain(ok.button(QMessageBox::Cancel)->text()), QStringLiteral("Отмена"));

    // A text field's edit menu.
    QLineEdit field;
    field.setText(QStringLiteral("x"));
    // The caller owns the menu that createStandardContextMenu returns, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    // section cuts each text at a tab, dropping the shortcut written after it.
    for (QAction* a : menu->actions()) texts << Plain(a->text()).section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(texts.contains(QStringLiteral("Копировать"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Вставить"))) << texts.join(QLatin1Char('|')).toStdString();
}

TEST(QtTranslations, AFolderWithoutCataloguesLeavesQtAsItIs) {
    auto app = MakeApp();
    QTemporaryDir empty;
    // Given a folder with no catalogues, Install loads nothing and returns an empty list.
    EXPECT_TRUE(CQtTranslations::Install(app.get(), empty.path()).isEmpty());
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                    QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(Plain(box.button(QMessageBox::Yes)->text()), QStringLiteral("Yes"));
}

TEST(StartNotices, FromTheDesktopMeansAScreenAndNoTerminal) {
    struct Case {
        bool in, err;
        const char* platform;
        bool expected;
    };
    const Case cases[] = {
        {false, false, "xcb", true},       {false, false, "wayland", true},
        {true, false, "xcb", false},       {false, true, "xcb", false},
        {false, false, "offscreen", false}, {false, false, "minimal", false},
        {false, false, "", false},
    };
    // Only a case with both flags false and the xcb or wayland platform counts as a desktop start;
    // either flag true, or offscreen, minimal or no platform at all, gives false.
    for (const Case& c : cases)
        EXPECT_EQ(CStartNotices::FromDesktop(c.in, c.err, QString::fromLatin1(c.platform)), c.expected)
            << c.in << c.err << c.platform;
}

TEST(StartNotices, ABoxOnlyForThePlayerWithoutATerminal) {
    // The boxes that Tell shows are read back from answers through Boxes().
    MessageBoxAnswers answers;
    const std::string text = CStartNotices::FolderInUse("/home/p/.local/share/quovant/", 4242);
    EXPECT_NE(text.find("/home/p/.local/share/quovant/"), std::string::npos);
    EXPECT_NE(text.find("4242"), std::string::npos);
    // With false nothing is shown; with true the same text appears in exactly one box under the
    // application title.
    CStartNotices::Tell(text, false);
    EXPECT_TRUE(answers.Boxes().empty());
    CStartNotices::Tell(text, true);
    ASSERT_EQ(answers.Boxes().size(), 1u);
    EXPECT_EQ(answers.Boxes()[0].box.text, text);
    EXPECT_EQ(answers.Boxes()[0].box.caption, kApplicationTitle);
}

TEST(StartNotices, EngineHelperPresentOrNamedWhenMissing) {
    // /bin/sh exists and can run, so nothing is reported missing.
    EXPECT_EQ(CStartNotices::EngineMissingFor(QStringLiteral("/bin/sh")), "");
    const std::string missing = CStartNotices::EngineMissingFor(QStringLiteral("/no/such/QtWebEngineProcess"));
    EXPECT_NE(missing.find("/no/such/QtWebEngineProcess"), std::string::npos);
    // The message names both the missing path and the package that provides the helper.
    EXPECT_NE(missing.find("libqt6webenginecore6-bin"), std::string::npos);
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("QtWebEngineProcess"));
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A freshly written empty file has no execute permission, so it is still reported.
    EXPECT_NE(CStartNotices::EngineMissingFor(plain), "") << "a file that cannot run is no helper";
    // This machine's engine is installed where the client will look for it.
    EXPECT_EQ(CStartNotices::EngineMissing(), "");
}

}  // namespace
}  // namespace qv
