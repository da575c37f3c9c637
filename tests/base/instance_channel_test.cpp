// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/instance_channel.h"
#include "private_env.h"

#include <QLocalSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace base;

namespace {

// Runs an InstanceServer and its clients inside one test process, talking over a Unix socket. The
// test's own thread serves, so the event loop has to keep turning: ask() puts the blocking client
// call on a second thread and spins the loop until that call ends. Where a test needs a malformed,
// silent, patient or foreign client, it opens a raw socket instead. The handlers note what they
// heard in locals of the test, so a test can compare what the client was told with what reached
// the server.
std::filesystem::path socketPath() { return testenv::runtimeDir() / "tintalex-test.socket"; }

// Asks from another thread, as a second process would, while this one serves.
bool ask(base::InstanceRequest request, const std::filesystem::path& path = socketPath(),
         const std::string& activationToken = {})
{
    // Capturing by reference holds because this function does not return before the task is over:
    // get() below waits for it, and so does the destructor of a future made by std::async.
    auto answer = std::async(std::launch::async,
                             [&] { return askRunningInstance(path, request, activationToken); });
    // The zero wait only polls. Blocking on the future here would stop the event loop that has to
    // serve the very request being waited for.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        10000));
    // If the ten seconds ran out, the failure is already recorded and get() still waits for the
    // client call to give up on its own.
    return answer.get();
}

// A socket file whose server is gone, as a crash leaves it.
void leaveDeadSocket(const std::filesystem::path& path = socketPath())
{
    // bind() fails with "address in use" when the name exists, even if it is a dead socket, so the
    // name is cleared first.
    std::filesystem::remove(path);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zeroed, so copying at most one byte less than the array leaves a terminating
    // NUL. A longer path would be cut.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // Binding creates the socket file, and closing the descriptor does not delete it. Since
    // nothing listens behind the name, a later connect is refused.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

} // namespace

TEST(InstanceChannel, TheRunningInstanceTakesEachRequestOrSaysItCannot)
{
    std::vector<base::InstanceRequest> heard;
    bool canStop = true;
    // The handler's return value decides the answer: true is what ask() reports as true, false
    // makes it report false.
    base::InstanceServer server(socketPath(), [&](InstanceRequest r, const std::string&) {
        heard.push_back(r);
        return r != InstanceRequest::Stop || canStop;
    });
    ASSERT_TRUE(server.listening());
    struct stat info {};
    ASSERT_EQ(::stat(socketPath().c_str(), &info), 0);
    // 077 picks the bits of group and others. A mode of 0600 leaves 0, while 0660 would leave 060
    // and fail.
    EXPECT_EQ(info.st_mode & 077, 0u) << "the socket is open to other users";

    EXPECT_TRUE(ask(base::InstanceRequest::Stop));
    EXPECT_TRUE(ask(base::InstanceRequest::Raise));
    EXPECT_EQ(heard, (std::vector{base::InstanceRequest::Stop, base::InstanceRequest::Raise}));
    // An instance with nothing to stop says so, and the asking start hears it as no answer.
    canStop = false;
    EXPECT_FALSE(ask(base::InstanceRequest::Stop));
    // The refused Stop reached the handler as well. Only its answer differs, so the count goes
    // from two to three.
    EXPECT_EQ(heard.size(), 3u);
}

TEST(InstanceChannel, ARaiseCarriesTheLaunchersActivationToken)
{
    std::vector<std::string> tokens;
    base::InstanceServer server(socketPath(), [&](InstanceRequest r, const std::string& token) {
        EXPECT_EQ(r, InstanceRequest::Raise);
        tokens.push_back(token);
        return true;
    });
    // 255 characters is the most a token may have. The same string with one more "~" makes 256 and
    // arrives as an empty token below.
    const std::string longest(255, '~');
    // Opaque words as desktops hand them out, the longest taken; one that is no token at all
    // still raises, without it, so the desktop can at least show the window waits.
    const std::pair<std::string, std::string> cases[] = {
        {"kwin-7", "kwin-7"},
        {"gnome-shell/Tintalex/1234-5-host_TIME", "gnome-shell/Tintalex/1234-5-host_TIME"},
        {longest, longest},
        {"", ""},
        {longest + "~", ""},
        {"two words", ""},
        {"line\nstop", ""},
    };
    for (const auto& [given, heard] : cases) {
        EXPECT_TRUE(ask(base::InstanceRequest::Raise, socketPath(), given));
        // back() on an empty vector is undefined, so a raise that never arrived has to end the
        // test here.
        ASSERT_FALSE(tokens.empty());
        EXPECT_EQ(tokens.back(), heard) << given;
    }
    // One handler call per case: a token that was dropped must not cost the raise or cause a
    // second one.
    EXPECT_EQ(tokens.size(), std::size(cases));
}

TEST(InstanceChannel, NoInstanceOrALeftoverSocketAnswersNothing)
{
    // Nothing has been bound at this path yet, so the client finds no socket at all.
    EXPECT_FALSE(ask(base::InstanceRequest::Stop));
    {
        // This server lives only to the end of the block. It is gone before the dead socket is
        // laid at the same path.
        base::InstanceServer crashed(socketPath(),
                                     [](InstanceRequest, const std::string&) { return true; });
    }
    leaveDeadSocket();
    // Now the file exists but the connection is refused, which has to read the same as no
    // instance.
    EXPECT_FALSE(ask(base::InstanceRequest::Stop));

    int heard = 0;
    // The dead socket still occupies the name, so the new server has to clear it before it can
    // listen.
    base::InstanceServer next(socketPath(), [&](InstanceRequest, const std::string&) {
        ++heard;
        return true;
    });
    EXPECT_TRUE(next.listening()) << "a leftover socket file kept the next instance deaf";
    EXPECT_TRUE(ask(base::InstanceRequest::Stop));
    EXPECT_EQ(heard, 1);
}

TEST(InstanceChannel, AnythingButARequestIsRefused)
{
    int heard = 0;
    base::InstanceServer server(socketPath(), [&](InstanceRequest, const std::string&) {
        ++heard;
        return true;
    });
    // A token only after a Raise, never longer than a token may be, never with a space or a
    // control character in it.
    for (const QByteArray& line :
         {QByteArray("STOP\n"), QByteArray("stop now\n"), QByteArray(4096, 'x'),
          QByteArray("raise"), QByteArray("stop kwin-1\n"), QByteArray("raise \n"),
          QByteArray("raisekwin-1\n"), QByteArray("raise kwin 1\n"), QByteArray("raise kwin\t1\n"),
          "raise " + QByteArray(256, 't') + '\n', "raise " + QByteArray(4096, 't') + '\n'}) {
        // Each line gets a connection of its own, so one refusal cannot colour the next case.
        QLocalSocket peer;
        peer.connectToServer(QString::fromStdString(socketPath().string()));
        ASSERT_TRUE(peer.waitForConnected(3000));
        peer.write(line);
        // write() only fills the socket's buffer; flush() hands the bytes to the system before the
        // wait starts.
        peer.flush();
        // Turns the event loop for 200 ms so that the server can read the line and react. The
        // empty read after it means that no answer came in that time.
        QTest::qWait(200);
        EXPECT_EQ(peer.readAll(), QByteArray()) << line.left(20).toStdString();
    }
    // Checked once, after all the lines: none of them may have reached the handler, whatever the
    // client saw.
    EXPECT_EQ(heard, 0);
}

TEST(InstanceChannel, AnotherUserIsNotHeard)
{
    // Only root can change to another user id, which the child below has to do.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    // A folder and socket anyone may reach, so only the peer check stands in the way.
    const auto open = testenv::root() / "open";
    // Connecting needs search permission on each folder of the path and write permission on the
    // socket, so all of these are opened up.
    std::filesystem::create_directories(open);
    ::chmod(testenv::root().c_str(), 0755);
    ::chmod(open.c_str(), 0777);
    const auto path = open / "tintalex.socket";
    int heard = 0;
    base::InstanceServer server(path, [&](InstanceRequest, const std::string&) {
        ++heard;
        return true;
    });
    ::chmod(path.c_str(), 0777);

    // The child uses plain system calls and leaves through _exit. It must not return into the test
    // runner or run the destructors of the copied server and Qt objects.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first: once the user id is given up, the process may no longer change its
        // group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(3);
        (void)!::write(fd, "stop\n", 5);
        // read() blocks until the server answers or hangs up. Bytes received give exit code 1; end
        // of file or an error gives 0.
        char reply[8];
        ::_exit(::read(fd, reply, sizeof reply) > 0 ? 1 : 0);
    }
    int status = 0;
    // WNOHANG keeps the loop turning between checks. A blocking waitpid would stop the server
    // while the child waits for it, and neither would move on.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10000));
    ASSERT_TRUE(WIFEXITED(status));
    // The exit code is only meaningful after a normal exit, which is why WIFEXITED is asserted
    // first.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered, 2: no setuid, 3: no connection";
    EXPECT_EQ(heard, 0);
}

TEST(InstanceChannel, IdleConnectionsAreBoundedAndTimedOut)
{
    int heard = 0;
    // Small limits keep the test short: three connections at a time, and half a second of silence
    // before one is dropped.
    const base::InstanceServer::Limits limits{.peers = 3,
                                              .silence = std::chrono::milliseconds(500)};
    base::InstanceServer server(
        socketPath(),
        [&](InstanceRequest, const std::string&) {
            ++heard;
            return true;
        },
        limits);
    // Silent, or a request without its end of line: neither is a request.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    // Twelve connections are four times the limit. The six with odd numbers send "stop" without a
    // line end, the others send nothing.
    for (int i = 0; i < 12; ++i) {
        auto& peer = idle.emplace_back(std::make_unique<QLocalSocket>());
        peer->connectToServer(QString::fromStdString(socketPath().string()));
        ASSERT_TRUE(peer->waitForConnected(3000));
        if (i % 2 == 1)
            peer->write("stop");
    }
    // Counts from the client's side. A socket leaves ConnectedState only when its own events are
    // handled, so the count falls while qWaitFor turns the loop.
    const auto connected = [&] {
        return std::count_if(idle.begin(), idle.end(), [](const auto& peer) {
            return peer->state() == QLocalSocket::ConnectedState;
        });
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return connected() <= limits.peers; }, 3000))
        << connected() << " idle connections kept";
    // Up to three idle peers may still hold places, yet a real request has to get through.
    EXPECT_TRUE(ask(base::InstanceRequest::Stop)) << "idle connections shut out a request";
    EXPECT_TRUE(QTest::qWaitFor([&] { return connected() == 0; }, 3000))
        << connected() << " silent connections kept after their time";
    // Only the complete request from ask() counts; the six unfinished "stop" texts never reach the
    // handler.
    EXPECT_EQ(heard, 1);
}

// Starts asking all at once take no more of the engine's thread than so many connections a
// second: the rest wait in the queue, each is answered in its turn, and none is lost.
TEST(InstanceChannel, ConnectionsAreTakenAtABoundedRate)
{
    int heard = 0;
    const base::InstanceServer::Limits limits{.perSecond = 4};
    base::InstanceServer server(
        socketPath(),
        [&](InstanceRequest, const std::string&) {
            ++heard;
            return true;
        },
        limits);
    // Patient clients, so that the wait is the server's alone.
    const auto askPatiently = [] {
        // The socket is created and used entirely inside the worker thread, so its blocking waits
        // do not touch the thread that serves.
        QLocalSocket peer;
        peer.connectToServer(QString::fromStdString(socketPath().string()));
        // "stop" and its line end are five bytes; any other count means the request was not taken
        // whole.
        if (!peer.waitForConnected(10000) || peer.write("stop\n") != 5)
            return false;
        // An answer may arrive in pieces, so this waits until a full line is there to be read.
        while (!peer.canReadLine())
            if (!peer.waitForReadyRead(10000))
                return false;
        return peer.readLine() == "ok\n";
    };
    // Three seconds' worth: the last are taken two seconds after the first.
    const int asking = 3 * limits.perSecond;
    // The clock starts before any client does, so the measured time can only be longer than the
    // span between first and last.
    const auto began = std::chrono::steady_clock::now();
    std::vector<std::future<bool>> rush(asking);
    for (auto& answer : rush)
        answer = std::async(std::launch::async, askPatiently);
    // The clients are polled without blocking, since their answers come from this thread's event
    // loop.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::all_of(rush.begin(), rush.end(), [](const auto& answer) {
                return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            });
        },
        30000));
    const auto took = std::chrono::steady_clock::now() - began;
    // get() empties a future and is not const, so each one is asked once and by plain reference.
    EXPECT_EQ(std::count_if(rush.begin(), rush.end(), [](auto& answer) { return answer.get(); }),
              asking);
    EXPECT_EQ(heard, asking);
    // Twelve connections at four a second go as 4 at once, 4 after one second and 4 after two, so
    // finishing sooner means the rate was exceeded.
    EXPECT_GE(took, std::chrono::seconds(2))
        << "more than " << limits.perSecond << " connections taken in a second";
}

TEST(InstanceChannel, ASocketRemovedOrReplacedIsListenedOnAgain)
{
    int heard = 0;
    // One server lives through all the cases. A listening socket stays open when its file goes,
    // but clients can no longer find it by name.
    base::InstanceServer server(socketPath(), [&](InstanceRequest, const std::string&) {
        ++heard;
        return true;
    });
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"removed", [] { std::filesystem::remove(socketPath()); }},
        {"replaced by a dead socket", [] { leaveDeadSocket(); }},
        {"renamed over by a dead socket",
         [] {
             const auto other = testenv::runtimeDir() / "other.socket";
             leaveDeadSocket(other);
             // The rename swaps the name in one step, so at no moment is the file missing. A check
             // for mere existence would not notice the change.
             std::filesystem::rename(other, socketPath());
         }},
        {"replaced by an empty folder",
         [] {
             std::filesystem::remove(socketPath());
             std::filesystem::create_directory(socketPath());
         }},
    };
    for (const auto& [what, change] : cases) {
        change();
        // Asks again until one request is answered, then stops. Failed tries do not reach the
        // handler, which is why the count below equals the number of cases.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ask(base::InstanceRequest::Raise); }, 5000))
            << "not heard again once " << what;
    }
    EXPECT_EQ(heard, static_cast<int>(cases.size()));

    // A folder with something in it is not ours to empty: it stays, and the clock is deaf.
    std::filesystem::remove(socketPath());
    testenv::writeFile(socketPath() / "kept.txt", "kept\n");
    // Gives the server time to notice that its name is taken by a folder it may not clear.
    QTest::qWait(300);
    EXPECT_FALSE(server.listening());
    EXPECT_TRUE(std::filesystem::exists(socketPath() / "kept.txt"));
    std::filesystem::remove_all(socketPath());
    // The same server has to return by itself once the name is free.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ask(base::InstanceRequest::Raise); }, 5000))
        << "not heard again once the folder went";
}
