// The sound routine: a rule's path in either encoding, a missing file reported once however
// many lines would play it, and the desktop player started with the file.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/Cp1251.h"
#include "qt/CSoundPlayer.h"

using qv::CSoundPlayer;

class CSoundPlayerTest : public QObject {
    Q_OBJECT
private slots:
    void pathInEitherEncoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("path");
        QTest::newRow("UTF-8") << QByteArray("/звуки/гонг.wav") << QStringLiteral("/звуки/гонг.wav");
        QTest::newRow("Windows-1251 from a rule")
            << QByteArray::fromStdString(qv::Cp1251::FromUtf8("/звуки/гонг.wav")) << QStringLiteral("/звуки/гонг.wav");
        QTest::newRow("blanks trimmed") << QByteArray("  /a.wav ") << QStringLiteral("/a.wav");
    }
    void pathInEitherEncoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, path);
        QCOMPARE(CSoundPlayer::PathOf(bytes.toStdString()), path);
    }

    void missingFileIsReportedOnce() {
        CSoundPlayer player;
        QStringList told;
        player.onProblem = [&](const QString& m) { told << m; };
        for (int line = 0; line < 5; ++line) QVERIFY(!player.Play(std::string("/nonexistent/зов.wav")));
        QVERIFY(!player.Play(std::string("/nonexistent/other.wav")));
        QVERIFY(!player.Play(std::string("   ")));  // nothing to play, nothing to say
        QCOMPARE(told.size(), 2);
        QVERIFY(told[0].contains(QStringLiteral("/nonexistent/зов.wav")));
    }

    void desktopPlayerGetsTheFile() {
        QTemporaryDir dir;
        const QString sound = dir.path() + QStringLiteral("/звон.wav");
        const QString record = dir.path() + QStringLiteral("/played");
        QFile f(sound);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
        f.close();
        CSoundPlayer player;
        QStringList told;
        player.onProblem = [&](const QString& m) { told << m; };
        // A stand-in player that writes down what it was given.
        player.UseCommand(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf %s \"$1\" > '%1'").arg(record),
                                                      QStringLiteral("player")});
        QCOMPARE(player.backend(), CSoundPlayer::Backend::Command);
        QVERIFY(player.Play(qv::Cp1251::FromUtf8(sound.toStdString())));
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(record) && QFileInfo(record).size() > 0; }, 5000));
        QFile r(record);
        QVERIFY(r.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(r.readAll()), sound);

        player.UseCommand(QString());
        QVERIFY(!player.Play(sound.toStdString()));
        QVERIFY(!player.Play(sound.toStdString()));
        QCOMPARE(told.size(), 1);
    }
};

QTEST_MAIN(CSoundPlayerTest)
#include "CSoundPlayerTest.moc"
