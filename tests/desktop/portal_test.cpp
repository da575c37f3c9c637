#include "desktop/keys_portal.h"
#include "private_env.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace desktop;

namespace {

const QString kPath = "/org/freedesktop/portal/desktop";
const QString kInterface = "org.freedesktop.portal.GlobalShortcuts";

// A desktop portal with global shortcuts, on a private bus: it answers each call with a
// request path and then, as the real one does, a Response signal on that path.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
public:
    explicit FakePortal(QDBusConnection bus) : bus(std::move(bus)) {}
    QDBusConnection bus;
    uint answer = 0; // the Response code for every call
    QVariantMap createOptions;
    PortalShortcuts bound;
    QString boundSession;

    void emitKey(const char* signal, const QString& session, const QString& id = "stop")
    {
        QDBusMessage message = QDBusMessage::createSignal(kPath, kInterface, signal);
        message << QVariant::fromValue(QDBusObjectPath(session)) << id << qulonglong(0)
                << QVariantMap();
        bus.send(message);
    }

public slots:
    QDBusObjectPath CreateSession(const QVariantMap& options)
    {
        createOptions = options;
        return respond(options, {{"session_handle", kPath + "/session/x/tintalex"}});
    }
    // Spelled out: the bus finds a slot's argument types by their full names.
    QDBusObjectPath BindShortcuts(const QDBusObjectPath& session,
                                  const QList<desktop::PortalShortcut>& shortcuts, const QString&,
                                  const QVariantMap& options)
    {
        boundSession = session.path();
        bound = shortcuts;
        return respond(options, {});
    }

private:
    QDBusObjectPath respond(const QVariantMap& options, const QVariantMap& results)
    {
        QString sender = message().service().mid(1).replace('.', '_');
        const QString path = kPath + "/request/" + sender + "/"
            + options.value("handle_token").toString();
        QTimer::singleShot(10, this, [this, path, results] {
            QDBusMessage response = QDBusMessage::createSignal(
                path, "org.freedesktop.portal.Request", "Response");
            response << answer << results;
            bus.send(response);
        });
        return QDBusObjectPath(path);
    }
};

// A private session bus for one test. It starts no services of its own: the machine's real
// portal must not answer in the fake one's place.
struct PrivateBus {
    QProcess daemon;
    QString address;
    QStringList names;
    PrivateBus()
    {
        const auto config = testenv::root() / "bus.conf";
        testenv::writeFile(config, R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
        daemon.start("dbus-daemon",
                     {"--config-file=" + QString::fromStdString(config.string()), "--nofork",
                      "--print-address=1"});
        daemon.waitForReadyRead(10000);
        address = QString::fromUtf8(daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        for (const QString& name : names)
            QDBusConnection::disconnectFromBus(name);
        daemon.kill();
        daemon.waitForFinished();
    }
    QDBusConnection connect(const QString& name)
    {
        names << name;
        return QDBusConnection::connectToBus(address, name);
    }
};

struct PortalTest : ::testing::Test {
    PrivateBus bus;
    QDBusConnection portalBus = bus.connect("portal");
    FakePortal portal{portalBus};
    StopKeys keys;

    void SetUp() override
    {
        qDBusRegisterMetaType<desktop::PortalShortcut>();
        qDBusRegisterMetaType<desktop::PortalShortcuts>();
        ASSERT_TRUE(portalBus.isConnected()) << bus.address.toStdString();
        keys.watch(true);
    }
    void offerPortal()
    {
        ASSERT_TRUE(portalBus.registerService("org.freedesktop.portal.Desktop"));
        ASSERT_TRUE(
            portalBus.registerObject(kPath, kInterface, &portal, QDBusConnection::ExportAllSlots));
    }
};

bool stopAsked(desktop::KeySource& source)
{
    return source.down(classic::VK_F11) && source.down(classic::VK_CONTROL);
}

} // namespace

TEST_F(PortalTest, BindsTheStopShortcutAndHoldsItWhileActive)
{
    offerPortal();
    desktop::PortalStopKeys shortcut(keys, bus.connect("client"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return shortcut.step() != PortalStopKeys::Step::CreatingSession
                && shortcut.step() != PortalStopKeys::Step::Binding;
        },
        10000));
    EXPECT_EQ(shortcut.step(), PortalStopKeys::Step::Ready);
    EXPECT_EQ(portal.createOptions.value("session_handle_token").toString(), "tintalex");
    EXPECT_TRUE(portal.createOptions.contains("shortcuts")) << "Plasma 5.27 needs them here";
    EXPECT_EQ(portal.boundSession, shortcut.session());
    ASSERT_EQ(portal.bound.size(), 1);
    EXPECT_EQ(portal.bound[0].id, "stop");
    EXPECT_EQ(portal.bound[0].properties.value("preferred_trigger").toString(), "CTRL+F11");

    portal.emitKey("Activated", "/some/other/session");
    portal.emitKey("Activated", shortcut.session(), "other");
    QTest::qWait(200);
    EXPECT_FALSE(stopAsked(shortcut));
    EXPECT_FALSE(keys.GetAsyncKeyState(classic::VK_F11) < 0) << "another session's key asked";

    portal.emitKey("Activated", shortcut.session());
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopAsked(shortcut); }, 5000));
    portal.emitKey("Deactivated", shortcut.session());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stopAsked(shortcut); }, 5000));
    // A tap between two ticks still reaches the next one.
    EXPECT_TRUE(keys.GetAsyncKeyState(classic::VK_F11) < 0
                && keys.GetAsyncKeyState(classic::VK_CONTROL) < 0);
}

TEST_F(PortalTest, NoPortalOrARefusalLeavesTheKeysQuiet)
{
    {
        desktop::PortalStopKeys shortcut(keys, bus.connect("alone"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shortcut.step() == PortalStopKeys::Step::Failed; },
                                    10000));
    }
    offerPortal();
    portal.answer = 1; // the user said no
    desktop::PortalStopKeys shortcut(keys, bus.connect("client"));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return shortcut.step() == PortalStopKeys::Step::Failed; }, 10000));
    EXPECT_TRUE(portal.bound.isEmpty());
}

#include "portal_test.moc"
