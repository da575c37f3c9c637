// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/keys_portal.h"
#include "private_bus.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace desktop;

namespace {

// Runs desktop::PortalStopKeys against a fake desktop portal and follows it from its first call to
// the key presses it reports. Creating one starts the exchange: a session is made, its shortcuts
// are listed and, if "stop" is not among them, it is bound; each call is answered later by a
// Response signal, until the step is Ready or Failed. After that, Activated and Deactivated
// signals set what down() answers, and a press also reaches the fixture's counter through
// StopKeys. offerPortal() has to come before portalOnBus(), which finds nothing on a bus without
// the portal.
const QString kPath = "/org/freedesktop/portal/desktop";
const QString kInterface = "org.freedesktop.portal.GlobalShortcuts";

// Only builds the message. The sender is the connection it is sent on, so the same signal can come
// from the portal or from a stranger.
QDBusMessage keySignal(const char* signal, const QString& session, const QString& id)
{
    QDBusMessage message = QDBusMessage::createSignal(kPath, kInterface, signal);
    // The types make up the signature: the session has to go as an object path and the time stamp
    // as an unsigned 64-bit number, where a bare 0 would go as an int.
    message << QVariant::fromValue(QDBusObjectPath(session)) << id << qulonglong(0)
            << QVariantMap();
    return message;
}

// A desktop portal with global shortcuts, on a private bus: it answers each call with a
// request path and then, as the real one does, a Response signal on that path.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
public:
    explicit FakePortal(QDBusConnection bus) : bus(std::move(bus)) {}
    QDBusConnection bus;
    // 0 means success. Any other value already turns down the first call, CreateSession.
    uint answer = 0; // the Response code for every call
    QVariantMap createOptions;
    PortalShortcuts listed; // what ListShortcuts answers
    QString listedSession;
    PortalShortcuts bound;
    QString boundSession;
    // Counts calls, so that a bind can be told from none even if its list were empty.
    int binds = 0;

    // The default id is the one the program binds, so a test names an id only to send a wrong one.
    void emitKey(const char* signal, const QString& session, const QString& id = "stop")
    {
        bus.send(keySignal(signal, session, id));
    }

public slots:
    QDBusObjectPath CreateSession(const QVariantMap& options)
    {
        createOptions = options;
        // The handle is a fixed string in the results; the tests compare it with the session that
        // later calls name.
        return respond(options, {{"session_handle", kPath + "/session/x/tintalex"}});
    }
    QDBusObjectPath ListShortcuts(const QDBusObjectPath& session, const QVariantMap& options)
    {
        listedSession = session.path();
        return respond(options, {{"shortcuts", QVariant::fromValue(listed)}});
    }
    // Spelled out: the bus finds a slot's argument types by their full names.
    QDBusObjectPath BindShortcuts(const QDBusObjectPath& session,
                                  const QList<desktop::PortalShortcut>& shortcuts, const QString&,
                                  const QVariantMap& options)
    {
        ++binds;
        boundSession = session.path();
        bound = shortcuts;
        return respond(options, {});
    }

private:
    // Answers in two steps, as the portal's calls do: the request path is returned at once, and
    // the result follows as a signal on that path.
    QDBusObjectPath respond(const QVariantMap& options, const QVariantMap& results)
    {
        // The path is built from the caller's bus name and its token: ":1.42" loses the colon and
        // becomes "1_42", giving ".../request/1_42/<token>". message() is valid only during the
        // call, so this cannot move into the timer below.
        QString sender = message().service().mid(1).replace('.', '_');
        const QString path = kPath + "/request/" + sender + "/"
            + options.value("handle_token").toString();
        // The delay lets the reply with the path go out before the signal. `answer` is read when
        // the timer fires, not when the call comes in, and with `this` as context the timer dies
        // with the portal.
        QTimer::singleShot(10, this, [this, path, results] {
            QDBusMessage response = QDBusMessage::createSignal(
                path, "org.freedesktop.portal.Request", "Response");
            response << answer << results;
            bus.send(response);
        });
        return QDBusObjectPath(path);
    }
};

struct PortalTest : ::testing::Test {
    testenv::PrivateBus bus;
    // The portal has a connection of its own, so its calls and signals really cross the bus and
    // carry a sender the client can check.
    QDBusConnection portalBus = bus.connect("portal");
    FakePortal portal{portalBus};
    StopKeys keys;
    int presses = 0;

    void SetUp() override
    {
        // QtDBus can neither send nor read the shortcut list until both types are registered, so
        // this comes before any call.
        qDBusRegisterMetaType<desktop::PortalShortcut>();
        qDBusRegisterMetaType<desktop::PortalShortcuts>();
        ASSERT_TRUE(portalBus.isConnected()) << bus.address().toStdString();
        keys.watch(true, [this] { ++presses; });
    }
    // Kept out of SetUp so that a test can first look at a bus that has no portal.
    void offerPortal()
    {
        ASSERT_TRUE(portalBus.registerService("org.freedesktop.portal.Desktop"));
        ASSERT_TRUE(
            portalBus.registerObject(kPath, kInterface, &portal, QDBusConnection::ExportAllSlots));
    }
};

// Ctrl is asked only if F11 is down; the one shortcut has to answer for both keys.
bool stopAsked(desktop::KeySource& source)
{
    return source.down(classic::VK_F11) && source.down(classic::VK_CONTROL);
}

// Failed ends the wait as well, so a refused session shows at once in the check of the step and
// not after the full ten seconds.
bool settled(const PortalStopKeys& shortcut)
{
    return shortcut.step() == PortalStopKeys::Step::Ready
        || shortcut.step() == PortalStopKeys::Step::Failed;
}

} // namespace

TEST_F(PortalTest, BindsTheStopShortcutAndHoldsItWhileActive)
{
    offerPortal();
    const QDBusConnection client = bus.connect("client");
    desktop::PortalStopKeys shortcut(keys, client, desktop::portalOnBus(client));
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(shortcut); }, 10000));
    EXPECT_EQ(shortcut.step(), PortalStopKeys::Step::Ready);
    EXPECT_EQ(portal.listedSession, shortcut.session());
    EXPECT_EQ(portal.createOptions.value("session_handle_token").toString(), "tintalex");
    EXPECT_TRUE(portal.createOptions.contains("shortcuts")) << "Plasma 5.27 needs them here";
    EXPECT_EQ(portal.boundSession, shortcut.session());
    // Has to stop the test on failure, since the lines below read the first entry.
    ASSERT_EQ(portal.bound.size(), 1);
    EXPECT_EQ(portal.bound[0].id, "stop");
    EXPECT_EQ(portal.bound[0].properties.value("preferred_trigger").toString(), "CTRL+F11");

    // Three near misses follow, each wrong in one thing only: the session, the id, then the
    // sender.
    portal.emitKey("Activated", "/some/other/session");
    portal.emitKey("Activated", shortcut.session(), "other");
    // Any program on the bus can send the portal's signal: only the portal's own counts.
    bus.connect("stranger").send(keySignal("Activated", shortcut.session(), "stop"));
    // Gives the three signals time to arrive; there is no event to wait for when they are rightly
    // ignored.
    QTest::qWait(200);
    EXPECT_FALSE(stopAsked(shortcut));
    EXPECT_EQ(presses, 0) << "another session's or program's key asked";

    portal.emitKey("Activated", shortcut.session());
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopAsked(shortcut); }, 5000));
    // A tap between two ticks is passed on as it comes.
    EXPECT_EQ(presses, 1);
    // Letting go only ends the hold.
    portal.emitKey("Deactivated", shortcut.session());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stopAsked(shortcut); }, 5000));
}

// Binding asks the person (KDE opens its shortcut settings and takes the focus): only a
// session that does not list the stop shortcut yet asks for it.
TEST_F(PortalTest, BindsOnlyWhatTheSessionDoesNotListYet)
{
    offerPortal();
    // The id alone decides: an empty list or one with only "other" leads to one bind, and a listed
    // "stop" to none, with or without a trigger.
    const struct {
        PortalShortcuts listed;
        int binds;
    } cases[] = {
        {{}, 1},
        {{{"other", {}}}, 1},
        {{{"stop", {{"trigger_description", "Ctrl+F11"}}}}, 0},
        {{{"other", {}}, {"stop", {}}}, 0}, // listed without keys: the person took them away
    };
    for (const auto& c : cases) {
        portal.listed = c.listed;
        portal.binds = 0;
        const QDBusConnection client = bus.connect("client");
        // A new object for each case goes through the whole exchange again, while the fake portal
        // stays and only its list and count are set anew.
        desktop::PortalStopKeys shortcut(keys, client, desktop::portalOnBus(client));
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled(shortcut); }, 10000));
        EXPECT_EQ(shortcut.step(), PortalStopKeys::Step::Ready);
        EXPECT_EQ(portal.binds, c.binds) << c.listed.size() << " listed";
        // The key has to work in the cases without a bind too, where the shortcut was only listed.
        portal.emitKey("Activated", shortcut.session());
        EXPECT_TRUE(QTest::qWaitFor([&] { return stopAsked(shortcut); }, 5000));
        portal.emitKey("Deactivated", shortcut.session());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !stopAsked(shortcut); }, 5000));
    }
}

TEST_F(PortalTest, NoPortalOrARefusalLeavesTheKeysQuiet)
{
    // The bus is running here, but nobody has taken the portal's name on it yet.
    EXPECT_TRUE(desktop::portalOnBus(bus.connect("alone")).isEmpty());
    offerPortal();
    portal.answer = 1; // the user said no
    const QDBusConnection client = bus.connect("client");
    desktop::PortalStopKeys shortcut(keys, client, desktop::portalOnBus(client));
    // Waits for Failed itself, so ending in Ready would not pass.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return shortcut.step() == PortalStopKeys::Step::Failed; }, 10000));
    // Only BindShortcuts fills this list, so nothing was bound after the refusal.
    EXPECT_TRUE(portal.bound.isEmpty());
}

#include "portal_test.moc"
