// The chat buffer window: newest text first, at most 50, a chosen text goes to the handler.
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/CLocalizer.h"
#include "core/Cp1251.h"
#include "windows/chat/TBufFrm.h"
#include "windows/common/WindowTestUtil.h"
#include "common/TestRegistry.h"

using qv::TBufFrm;

// Each slot builds its own TBufFrm, so texts and the handler never carry over from one slot to the
// next.
class TBufFrmTest : public QObject {
    Q_OBJECT
private slots:
    // The caption checks compare against texts in the Russian language file, so it is loaded once
    // before any slot runs.
    void initTestCase() { QVERIFY(qv::Localizer().LoadFile(QV_RESOURCES_DIR "/language/QV_RUS.LNG")); }

    void newestFirstAndTheFiftyFirstPushesTheOldestOut() {
        TBufFrm window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Буфер чата"));
        QCOMPARE(window.PasteButton()->text(), QStringLiteral("Вставить"));
        QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
        // Texts go in as CP1251 bytes. Fifty-one adds against a limit of 50 push out "сообщение
        // 1", which leaves "сообщение 2" as the oldest text kept.
        for (int i = 1; i <= 51; ++i) window.Add(qv::Cp1251::FromUtf8("сообщение " + std::to_string(i)));
        QCOMPARE(window.List()->count(), 50);
        QCOMPARE(window.List()->item(0)->text(), QStringLiteral("сообщение 51"));
        QCOMPARE(window.List()->item(49)->text(), QStringLiteral("сообщение 2"));
        // The buffer's own store holds the same 50 texts as the list.
        QCOMPARE(window.Buffer().Texts().size(), size_t(50));
        qv::test::SaveScreenshot(window, QStringLiteral("chat_buffer"));
    }

    void buttonAndDoubleClickHandTheSelectedText() {
        TBufFrm window;
        std::vector<std::string> chosen;
        window.Add("first");
        window.Add(qv::Cp1251::FromUtf8("второй"));
        // A click with no handler and no selection must pass quietly.
        QTest::mouseClick(window.PasteButton(), Qt::LeftButton);  // no handler, no selection
        window.Buffer().handler = [&](const std::string& t) { chosen.push_back(t); };
        QTest::mouseClick(window.PasteButton(), Qt::LeftButton);  // no selection
        QVERIFY(chosen.empty());
        // Newest texts come first, so row 1 is "first" and this click hands over "first".
        window.List()->setCurrentRow(1);
        QTest::mouseClick(window.PasteButton(), Qt::LeftButton);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect r = window.List()->visualItemRect(window.List()->item(0));
        // The single click selects row 0, "второй". The double click then hands it over, so
        // "first" and "второй" arrive in that order.
        QTest::mouseClick(window.List()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(window.List()->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(chosen, (std::vector<std::string>{"first", qv::Cp1251::FromUtf8("второй")}));
    }
};

QV_TEST_CLASS(TBufFrmTest)
#include "TBufFrmTest.moc"
