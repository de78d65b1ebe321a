// A second start on the same data folder hands the running client its request over the local
// socket, with the desktop's activation token of that start, which the running client needs to
// take the focus on Wayland.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "qt/CInstanceLock.h"

namespace qv {
namespace {

TEST(InstanceLock, RequestCarriesTheToken) {
    struct Row {
        QByteArray token;
        QString read;
    };
    const Row rows[] = {
        {"", ""},
        {"abc_123-xyz", "abc_123-xyz"},
        {"two\nlines", "twolines"},  // a token cannot end the request early
    };
    for (const Row& r : rows) {
        const QByteArray request = CInstanceLock::Request(r.token);
        EXPECT_TRUE(request.endsWith(CInstanceLock::kActivate)) << request.constData();
        EXPECT_EQ(CInstanceLock::TokenIn(request), r.read) << request.constData();
    }
    // A client of an older version sends the bare request.
    EXPECT_EQ(CInstanceLock::Request({}), QByteArray(CInstanceLock::kActivate));
    EXPECT_EQ(CInstanceLock::TokenIn(CInstanceLock::kActivate), QString());
}

TEST(InstanceLock, SecondStartHandsItsTokenToTheRunningClient) {
    int argc = 1;
    char name[] = "instance-lock-test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CInstanceLock first(dir.path());
    ASSERT_EQ(first.Acquire(), CInstanceLock::Result::Owner);
    QString received;
    int activations = 0;
    first.OnActivate = [&](const QString& token) {
        received = token;
        ++activations;
    };

    qputenv("XDG_ACTIVATION_TOKEN", "token-of-the-second-start");
    std::atomic<int> result{-1};
    std::thread second([&] {
        CInstanceLock lock(dir.path());
        result = static_cast<int>(lock.Acquire());
    });
    QElapsedTimer clock;
    clock.start();
    while ((result < 0 || activations == 0) && clock.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    second.join();
    qunsetenv("XDG_ACTIVATION_TOKEN");
    EXPECT_EQ(result.load(), static_cast<int>(CInstanceLock::Result::HandedOver));
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(received, QStringLiteral("token-of-the-second-start"));
}

}  // namespace
}  // namespace qv
