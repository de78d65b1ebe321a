// Account passwords in the desktop's Secret Service, against a real one: the program's start
// and save (the core session with the QtKeychain store) in a private D-Bus session with its
// own GNOME Keyring, unlocked, keeping its keyrings in a temporary folder. Then the same with
// no service at all (a bus address that leads nowhere): the passwords stay in the file as
// before, and the settings dialog's accounts page says so.
//
// The program runs itself twice: once inside dbus-run-session ("service"), once without a bus
// ("bare"); a libsecret connection, once made, is kept for the process's life.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/CPasswordVault.h"
#include "core/Cp1251.h"
#include "core/MessageBoxes.h"
#include "core/Startup.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "qt/CKeychainPasswordStore.h"
#include "windows/settings/CSettingsMainPage.h"
#include "common/TestRegistry.h"

using namespace qv;

namespace {

const char* kModeVariable = "QV_PASSWORD_TEST_MODE";
const std::string kKey = "Qz7!Wx3$Ec5%Rv";  // the file's password key
const std::string kOfficeKey = "Ok4#Lm8&Pn2*Tb";  // the key of the order-office fields

QByteArray Mode() { return qgetenv(kModeVariable); }

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Two accounts with encoded passwords (the first with its order-office login and password) and the
// order site's password, as an older version saved them.
QByteArray OldUsersFile() {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<base><settings><keys password=\"" + kKey +
        "\" office=\"" + kOfficeKey + "\"/></settings><Orvane AutoEnter=\"0\" Login=\"orderme\" Password=\"order-pw-9\"/>"
        "<users active=\"0\" Encoded=\"True\"><user login=\"First\" password=\"" + TQV::Encode("first-pw-1", kKey) +
        "\" pofl=\"" + TQV::Encode("clerk", kOfficeKey) + "\" pofp=\"" + TQV::Encode("office-pw-5", kOfficeKey) +
        "\"/><user login=\"" + Cp1251::FromUtf8("Второй") + "\" password=\"" + TQV::Encode(Cp1251::FromUtf8("второй-pw-2"), kKey) +
        "\"/></users></base>";
    return QByteArray::fromStdString(xml);
}

pugi::xml_node User(CoreSession& s, const char* login) {
    for (pugi::xml_node u : TQV::Section(s.Data().usersDocument, "users").children("user"))
        if (std::string(u.attribute("login").value()) == login) return u;
    return {};
}

std::string Password(CoreSession& s, const char* login) { return User(s, login).attribute("password").value(); }
std::string OfficePassword(CoreSession& s, const char* login) { return User(s, login).attribute("pofp").value(); }

CoreSession::Options OptionsFor(const QString& home, IPasswordStore* store) {
    CoreSession::Options o;
    o.programFolder = home.toStdString();
    o.resourceFolder = QV_RESOURCES_DIR;
    o.args = {"quovant"};
    o.publish = false;
    o.passwordStore = store;
    return o;
}

// What the Secret Service holds under a key of the program, asked with the desktop's own tool.
QString Lookup(const CKeychainPasswordStore& store, const std::string& key) {
    QProcess p;
    p.start(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("server"), store.Service(),
                                            QStringLiteral("user"), QString::fromStdString(key)});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString ScreenshotOf(QWidget& w, const QString& name) {
    w.resize(720, 360);
    w.show();
    QTest::qWait(50);
    QDir().mkpath(QStringLiteral(QV_SCREENSHOT_DIR));
    const QString path = QStringLiteral(QV_SCREENSHOT_DIR "/%1.png").arg(name);
    w.grab().save(path);
    return path;
}

QString PlaceText(CoreSession& s) {
    CSettingsMainPage page(s.Settings(), s.Data());
    page.Fill();
    auto* label = page.findChild<QLabel*>(QStringLiteral("passwordPlace"));
    if (!label) return {};
    ScreenshotOf(page, QStringLiteral("CSettingsMainPage-passwords-") + QString::fromLatin1(Mode()));
    return label->text();
}

}  // namespace

class PasswordStoreEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void passwordsMoveIntoTheSecretServiceAndLoginUsesThem() {
        if (Mode() != "service") QSKIP("runs in the private session");
        // The session's own keyring, unlocked with a password given on its input.
        QProcess daemon;
        daemon.start(QStringLiteral("gnome-keyring-daemon"), {QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        QVERIFY2(daemon.waitForStarted(10000), "gnome-keyring-daemon is not installed");
        daemon.write("session-keyring");
        daemon.closeWriteChannel();
        QVERIFY(daemon.waitForFinished(20000));

        QTemporaryDir dir(QStringLiteral(QV_BINARY_DIR "/keyring-home-XXXXXX"));
        const QString home = dir.path() + "/";
        Write(home + "inf/users.xml", OldUsersFile());
        CKeychainPasswordStore store(home.toStdString());
        QVERIFY(store.Available());

        {  // The first start: the passwords move into the store; the file gives them up at the save.
            CoreSession s(OptionsFor(home, &store));
            QVERIFY(s.Passwords().Available());
            QCOMPARE(Password(s, "First"), std::string("first-pw-1"));
            QCOMPARE(Password(s, "Второй"), std::string("второй-pw-2"));
            QCOMPARE(s.Settings().Password, std::string("order-pw-9"));
            QCOMPARE(Lookup(store, "account/First"), QStringLiteral("first-pw-1"));
            QCOMPARE(Lookup(store, "account/Второй"), QStringLiteral("второй-pw-2"));
            QCOMPARE(Lookup(store, "order-site"), QStringLiteral("order-pw-9"));
            QCOMPARE(OfficePassword(s, "First"), std::string("office-pw-5"));
            QCOMPARE(Lookup(store, "office/First"), QStringLiteral("office-pw-5"));
            QCOMPARE(Lookup(store, "office/Второй"), QString());  // an account without one has none
            QVERIFY(PlaceText(s).contains(QStringLiteral("хранятся в хранилище паролей")));
            QVERIFY(s.Shutdown());
        }
        const QByteArray file = ReadAll(home + "inf/users.xml");
        for (const std::string& secret : {std::string("first-pw-1"), std::string("order-pw-9"), TQV::Encode("first-pw-1", kKey),
                                          TQV::Encode(Cp1251::FromUtf8("второй-pw-2"), kKey), std::string("office-pw-5"),
                                          TQV::Encode("office-pw-5", kOfficeKey)})
            QVERIFY2(!file.contains(QByteArray::fromStdString(secret)), file.constData());
        QCOMPARE(file.count("passwordStore=\"secret-service\""), 3);
        QCOMPARE(file.count("pofpStore=\"secret-service\""), 1);
        QVERIFY(file.contains(QByteArray::fromStdString("pofl=\"" + TQV::Encode("clerk", kOfficeKey) + "\"")));  // a login stays

        {  // The next start: the passwords come from the store; a change and a removal are saved.
            CoreSession s(OptionsFor(home, &store));
            QCOMPARE(Password(s, "First"), std::string("first-pw-1"));  // what the login posts
            QCOMPARE(Password(s, "Второй"), std::string("второй-pw-2"));
            QCOMPARE(s.Settings().Password, std::string("order-pw-9"));
            QCOMPARE(OfficePassword(s, "First"), std::string("office-pw-5"));
            User(s, "First").attribute("password").set_value("first-pw-changed");
            pugi::xml_node users = TQV::Section(s.Data().usersDocument, "users");
            users.remove_child(User(s, "Второй"));
            QVERIFY(s.Shutdown());
        }
        QCOMPARE(Lookup(store, "account/First"), QStringLiteral("first-pw-changed"));
        QCOMPARE(Lookup(store, "account/Второй"), QString());
        std::string gone;
        QCOMPARE(store.Read("account/Второй", gone), IPasswordStore::Result::NotFound);
        {
            CoreSession s(OptionsFor(home, &store));
            QCOMPARE(Password(s, "First"), std::string("first-pw-changed"));
            QVERIFY(!User(s, "Второй"));
        }
        QVERIFY(!ReadAll(home + "inf/users.xml").contains("first-pw-changed"));

        // A locked keyring neither gives nor takes: the passwords it keeps stay there (still
        // marked), and a new password in the file stays in the file.
        QProcess lock;
        lock.start(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                                 QStringLiteral("--dest=org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
                                                 QStringLiteral("org.freedesktop.Secret.Service.Lock"),
                                                 QStringLiteral("array:objpath:/org/freedesktop/secrets/collection/login")});
        QVERIFY(lock.waitForFinished(10000) && lock.exitCode() == 0);
        QByteArray withThird = ReadAll(home + "inf/users.xml");
        withThird.replace("</users>", QByteArray::fromStdString("<user login=\"Third\" password=\"" +
                                                                  TQV::Encode("third-pw-3", kKey) + "\"/></users>"));
        Write(home + "inf/users.xml", withThird);
        {
            CKeychainPasswordStore locked(home.toStdString());
            CoreSession s(OptionsFor(home, &locked));
            QCOMPARE(Password(s, "Third"), std::string("third-pw-3"));
            QCOMPARE(Password(s, "First"), std::string());  // not to be had now
            QVERIFY(s.Shutdown());
        }
        const QByteArray afterLock = ReadAll(home + "inf/users.xml");
        QVERIFY2(afterLock.contains(QByteArray::fromStdString("login=\"Third\" password=\"" + TQV::Encode("third-pw-3", kKey) + "\" />")),
                 afterLock.constData());
        // First's password and office password both stay in the store, marked.
        QVERIFY2(afterLock.contains(QByteArray::fromStdString("login=\"First\" password=\"\" pofl=\"" + TQV::Encode("clerk", kOfficeKey) +
                                                              "\" pofp=\"\" passwordStore=\"secret-service\" pofpStore=\"secret-service\"")),
                 afterLock.constData());
        QCOMPARE(afterLock.count("passwordStore=\"secret-service\""), 2);  // First and the order site
    }

    void withoutAServiceThePasswordsStayInTheFileAndThePageSaysSo() {
        if (Mode() != "bare") QSKIP("runs without a session bus");
        QTemporaryDir dir(QStringLiteral(QV_BINARY_DIR "/keyring-bare-XXXXXX"));
        const QString home = dir.path() + "/";
        QByteArray old = OldUsersFile();
        // A third account whose password an earlier run put into a store that is gone now.
        old.replace("</users>", "<user login=\"Kept\" password=\"\" passwordStore=\"secret-service\"/></users>");
        Write(home + "inf/users.xml", old);
        CKeychainPasswordStore store(home.toStdString(), 3000);
        QVERIFY(!store.Available());
        {
            CoreSession s(OptionsFor(home, &store));
            QVERIFY(!s.Passwords().Available());
            QCOMPARE(Password(s, "First"), std::string("first-pw-1"));  // login works as today
            QCOMPARE(Password(s, "Kept"), std::string());
            const QString place = PlaceText(s);
            QVERIFY2(place.contains(QStringLiteral("не отвечает")) && place.contains(QStringLiteral("inf/users.xml")),
                     qPrintable(place));
            QVERIFY(s.Shutdown());
        }
        const QByteArray file = ReadAll(home + "inf/users.xml");
        QVERIFY2(file.contains(QByteArray::fromStdString(TQV::Encode("first-pw-1", kKey))), file.constData());
        QVERIFY(file.contains("Password=\"order-pw-9\""));
        QVERIFY(file.contains(QByteArray::fromStdString("pofp=\"" + TQV::Encode("office-pw-5", kOfficeKey) + "\"")));
        QVERIFY(!file.contains("pofpStore"));
        // Only the account whose password still is in the unreachable store keeps its marker.
        QCOMPARE(file.count("passwordStore=\"secret-service\""), 1);
        QVERIFY(file.contains("login=\"Kept\" password=\"\" passwordStore=\"secret-service\""));
    }
};

namespace {

// Runs this program again with the given mode and environment; its exit code.
int RunAgain(char** argv, const char* mode, bool privateSession) {
    // The keyring keeps its files and sockets below a folder of this run.
    const std::string base = std::string(QV_BINARY_DIR) + "/keyring-session-" + std::to_string(::getpid());
    const pid_t child = ::fork();
    if (child < 0) return 1;
    if (child == 0) {
        ::setenv(kModeVariable, mode, 1);
        std::vector<char*> args;
        if (privateSession) {
            QDir().mkpath(QString::fromStdString(base + "/data"));
            QDir().mkpath(QString::fromStdString(base + "/runtime"));
            QFile::setPermissions(QString::fromStdString(base + "/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            ::setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", (base + "/runtime").c_str(), 1);
            args = {const_cast<char*>("dbus-run-session"), const_cast<char*>("--")};
        } else {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quovant-test-bus", 1);
        }
        // This program again with this class (the program holds the other classes too).
        args.push_back(argv[0]);
        args.push_back(const_cast<char*>("PasswordStoreEndToEndTest"));
        for (char** a = argv + 1; *a; ++a) args.push_back(*a);
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (privateSession) QDir(QString::fromStdString(base)).removeRecursively();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

// Without a mode: the class again in a private keyring session and in one without a store.
int RunPasswordStoreTests(int argc, char** argv) {
    if (Mode().isEmpty()) {
        const int service = RunAgain(argv, "service", true);
        const int bare = RunAgain(argv, "bare", false);
        return service != 0 ? service : bare;
    }
    QApplication app(argc, argv);
    PasswordStoreEndToEndTest test;
    return QTest::qExec(&test, argc, argv);
}

QV_TEST_CLASS_WITH_RUN(PasswordStoreEndToEndTest, RunPasswordStoreTests)

#include "PasswordStoreEndToEndTest.moc"
