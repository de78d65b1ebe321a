// The sound routine: a rule's path in either encoding, a missing file reported once however
// many lines would play it, the desktop player started with the file, and a system without
// the media framework's elements: no media player is made (Qt's would crash), and the player
// says once that sounds cannot play.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cstdio>

#include "core/Cp1251.h"
#include "qt/CMediaElementProbe.h"
#include "qt/CSoundPlayer.h"
#include "common/TestRegistry.h"

using qv::CSoundPlayer;

namespace {

// A short, valid WAV file: 0.2 s of silence, 8 kHz, 8-bit mono.
void WriteWav(const QString& path) {
    const quint32 samples = 1600;
    QByteArray wav("RIFF");
    auto le32 = [&](quint32 v) { v = qToLittleEndian(v); wav.append(reinterpret_cast<const char*>(&v), 4); };
    auto le16 = [&](quint16 v) { v = qToLittleEndian(v); wav.append(reinterpret_cast<const char*>(&v), 2); };
    le32(36 + samples);
    wav.append("WAVEfmt ");
    le32(16); le16(1); le16(1); le32(8000); le32(8000); le16(1); le16(8);
    wav.append("data");
    le32(samples);
    wav.append(QByteArray(samples, char(0x80)));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(wav);
}

// Run in a child process whose media framework finds no elements and whose PATH has no
// desktop player: prints what the player reported, exits 0 when it behaved.
int RunWithoutElements() {
    int argc = 1;
    char name[] = "child";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString sound = dir.path() + QStringLiteral("/гонг.wav");
    WriteWav(sound);
    CSoundPlayer player;
    QStringList told;
    player.onProblem = [&](const QString& m) { told << m; };
    bool ok = player.backend() == CSoundPlayer::Backend::None && !player.MissingElements().isEmpty();
    ok = ok && !player.Play(sound) && !player.Play(sound) && !player.Play(qv::Cp1251::FromUtf8(sound.toStdString()));
    QTest::qWait(200);
    ok = ok && told.size() == 1 && told[0].contains(QStringLiteral("GStreamer"));
    std::printf("%s\n", told.join(QStringLiteral(" | ")).toUtf8().constData());
    return ok ? 0 : 1;
}

}  // namespace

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

    // With the elements installed (scripts/deps installs them) the media player plays a real
    // WAV file and the program goes on.
    void playsThroughTheMediaPlayer() {
        if (!qv::CMediaElementProbe::Missing().isEmpty())
            QSKIP("the media framework's plug-in packages are not installed here");
        QTemporaryDir dir;
        const QString sound = dir.path() + QStringLiteral("/звон.wav");
        WriteWav(sound);
        CSoundPlayer player;
        player.onProblem = [](const QString&) {};  // no sound device on a test machine is fine
        QCOMPARE(player.backend(), CSoundPlayer::Backend::Multimedia);
        QVERIFY(player.Play(sound));
        QTest::qWait(500);
        QVERIFY(player.Play(sound));
        QTest::qWait(300);
    }

    // No plug-in at all (an empty plug-in path and a fresh registry): no media player is
    // made, and one message says why sounds do not play.
    void survivesWithoutMediaElements() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("plugins")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("bin")));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QV_SOUND_WITHOUT_ELEMENTS"), QStringLiteral("1"));
        env.insert(QStringLiteral("GST_PLUGIN_SYSTEM_PATH_1_0"), dir.path() + QStringLiteral("/plugins"));
        env.insert(QStringLiteral("GST_PLUGIN_PATH_1_0"), dir.path() + QStringLiteral("/plugins"));
        env.insert(QStringLiteral("GST_REGISTRY_1_0"), dir.path() + QStringLiteral("/registry.bin"));
        env.insert(QStringLiteral("GST_REGISTRY"), dir.path() + QStringLiteral("/registry.bin"));
        env.insert(QStringLiteral("PATH"), dir.path() + QStringLiteral("/bin"));
        env.remove(QStringLiteral("QT_MEDIA_BACKEND"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit, qPrintable(QString::fromUtf8(child.readAllStandardError())));
        QVERIFY2(child.exitCode() == 0, qPrintable(out + QString::fromUtf8(child.readAllStandardError())));
        QVERIFY(out.contains(QStringLiteral("gstreamer1.0-plugins-good")));
    }
};

QV_TEST_CHILD_MODE("QV_SOUND_WITHOUT_ELEMENTS", RunWithoutElements)
QV_TEST_CLASS(CSoundPlayerTest)
#include "CSoundPlayerTest.moc"
