// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/messagebox_qt.h"
#include "private_bus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// Opens message boxes through desktop::QtMessageBox and checks that each box and its desktop
// notification stay in step. A box opened by the fixture leads to a Notify call, which the fake
// service records; signals the fake sends back reach the box, and the box's callback fills
// `answer`. The fake lives in the test's own thread, so its slots run only while the event loop
// turns, which is why the tests wait instead of looking straight away. Where a test opens several
// boxes in turn, it clears the records it reads in between.
const QString kService = "org.freedesktop.Notifications";
const QString kPath = "/org/freedesktop/Notifications";

// A notification service on a private bus: records what it is asked and says what the person
// does with a notification, as a desktop's would.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit FakeNotifications(QDBusConnection bus) : bus(std::move(bus)) {}
    // The arguments of one Notify call, apart from the unnamed second one, which is not recorded.
    struct Shown {
        QString app;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout;
    };
    QDBusConnection bus;
    std::vector<Shown> shown;
    // Raised before it is returned, so the first notification of each test has id 1 and 0 is never
    // given out. It is not reset between boxes: the third box opened in a test has id 3.
    uint lastId = 0;
    // Ids in the order the withdrawals came, repeats included.
    std::vector<uint> closed;

    // The type held in `detail` decides the signal's signature: a QString gives the id and a
    // string, as ActionInvoked needs, and an unsigned number gives two unsigned numbers, as
    // NotificationClosed needs. A plain int would go out as another type.
    void emitSignal(const char* name, uint id, const QVariant& detail)
    {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, name);
        signal << id << detail;
        bus.send(signal);
    }

public slots:
    // Qt picks the slot by matching the call's D-Bus types with these parameters, so their types
    // and order have to stay as the notification interface has them.
    uint Notify(const QString& app, uint, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints,
                int timeout)
    {
        shown.push_back({app, icon, summary, body, actions, hints, timeout});
        return ++lastId;
    }
    void CloseNotification(uint id) { closed.push_back(id); }
};

struct NotificationsTest : ::testing::Test {
    // Declared first, so the bus is there before the connection below is made from it and outlives
    // everything that uses it.
    testenv::PrivateBus bus;
    QDBusConnection serviceBus = bus.connect("service");
    FakeNotifications service{serviceBus};
    desktop::QtMessageBox boxes{"TINTALEX"};
    // Empty until the callback has run, so an unanswered box differs from one answered with any
    // number.
    std::optional<int> answer;

    void SetUp() override
    {
        // A failed ASSERT here keeps the test body from running, so no test waits on a service
        // that is not there.
        ASSERT_TRUE(serviceBus.isConnected());
        ASSERT_TRUE(serviceBus.registerService(kService));
        ASSERT_TRUE(serviceBus.registerObject(kPath, &service, QDBusConnection::ExportAllSlots));
        // The program's own connection, made on the bus's thread, finds this bus.
        setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8().constData(), 1);
    }

    // Opens a box and waits for its notification.
    QMessageBox& open(int style, const char* title)
    {
        // Taken before the box opens, because Notify arrives later: waiting for more than this
        // works whether or not the earlier records were cleared.
        const std::size_t before = service.shown.size();
        boxes.open("Tea & cake", style, title, [this](int button) { answer = button; });
        QMessageBox* box = nullptr;
        // The box is looked up among the program's top-level windows. Boxes that are closed but
        // not yet deleted are passed over because they are hidden.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<QMessageBox*>(widget); found && found->isVisible())
                box = found;
        EXPECT_NE(box, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return service.shown.size() > before; }, 10000));
        return *box;
    }
};

constexpr int kAlarm = classic::MB_ICONEXCLAMATION | classic::MB_SYSTEMMODAL;
// 4 + 32 + 4096 = 4132, the style the engine gives its stop question.
constexpr int kStopQuestion = classic::MB_YESNO | classic::MB_ICONQUESTION
    | classic::MB_SYSTEMMODAL;

} // namespace

TEST_F(NotificationsTest, CarriesTheProgramsNameBellAndTheBoxsButtons)
{
    // The actions are a flat list of key and label in turn. The pair "default" stands for a click
    // on the notification itself and carries the title; the box's buttons follow it.
    const struct {
        int style;
        QStringList actions;
    } cases[] = {
        {kAlarm, {"default", "HORLOBRONZIX  7:31", "ok", "OK"}},
        {kStopQuestion, {"default", "HORLOBRONZIX  7:31", "yes", "Yes", "no", "No"}},
        {kAlarm | classic::MB_SNOOZE,
         {"default", "HORLOBRONZIX  7:31", "ok", "OK", "snooze",
          "Snooze 10 min / Rappel dans 10 min"}},
    };
    for (const auto& c : cases) {
        // Leaves only this case's notification, so that the count of 1 and index 0 below hold in
        // every round.
        service.shown.clear();
        QMessageBox& box = open(c.style, "HORLOBRONZIX  7:31");
        ASSERT_EQ(service.shown.size(), 1u);
        const FakeNotifications::Shown& shown = service.shown[0];
        EXPECT_EQ(shown.app, "Horlobronzix");
        EXPECT_FALSE(shown.icon.isEmpty());
        EXPECT_EQ(shown.summary, "HORLOBRONZIX  7:31");
        // The body may carry markup, so "Tea & cake" has to arrive escaped, while the summary
        // above is plain text.
        EXPECT_EQ(shown.body, "Tea &amp; cake");
        EXPECT_EQ(shown.actions, c.actions);
        EXPECT_EQ(shown.hints.value("desktop-entry").toString(), "tintalex");
        // Urgency 2 is the critical level of the notification standard.
        EXPECT_EQ(shown.hints.value("urgency").toInt(), 2);
        EXPECT_EQ(shown.timeout, 0) << "a notification that expires may go unseen";
        box.done(0);
        // Carries out pending deletions now, so that a closed box does not linger into the next
        // case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Either face answers both: an action answers the box at once, even in its first moment, and
// the box answered by any means takes the notification off the screen.
TEST_F(NotificationsTest, AnActionAnswersTheBoxAndAnAnsweredBoxWithdrawsItsNotification)
{
    const struct {
        int style;
        const char* action;
        int expected;
    } actions[] = {{kStopQuestion, "yes", classic::IDYES},
                   {kStopQuestion, "no", classic::IDNO},
                   {kAlarm | classic::MB_SNOOZE, "snooze", classic::IDSNOOZE}};
    for (const auto& [style, action, expected] : actions) {
        SCOPED_TRACE(action);
        answer.reset();
        service.closed.clear();
        open(style, "Horlobronzix");
        // Read after open() has seen the notification arrive; before that it would still be the
        // previous box's id.
        const uint id = service.lastId;
        service.emitSignal("ActionInvoked", id, QString(action));
        ASSERT_TRUE(QTest::qWaitFor([this] { return answer.has_value(); }, 5000));
        EXPECT_EQ(*answer, expected);
        // Compares the whole list: exactly one withdrawal, and of this box's notification.
        EXPECT_TRUE(QTest::qWaitFor([&] { return service.closed == std::vector{id}; }, 5000));
    }

    // A click on the box's button.
    answer.reset();
    service.closed.clear();
    QMessageBox& box = open(kAlarm, "HORLOBRONZIX  7:31");
    const uint id = service.lastId;
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    // A click on a disabled button does nothing, so the test waits for the button; the actions
    // above needed no such wait.
    ASSERT_TRUE(QTest::qWaitFor([ok] { return ok->isEnabled(); }, 5000));
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return answer.has_value(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return service.closed == std::vector{id}; }, 5000));
}

TEST_F(NotificationsTest, ANotificationTheServiceClosedAnswersNothingAndIsNotWithdrawnAgain)
{
    QMessageBox& box = open(kAlarm, "HORLOBRONZIX  7:31");
    // 1 is the id of this test's first and only notification.
    service.emitSignal("NotificationClosed", 1, 2u); // dismissed by the person
    // Another program's notification with the same action key is not ours.
    service.emitSignal("ActionInvoked", 7, QString("ok"));
    // The id is right this time, but the close was sent before it on the same connection and so
    // arrives first.
    service.emitSignal("ActionInvoked", 1, QString("ok"));
    // That nothing happens cannot be waited for, so the signals get a fixed time to arrive.
    QTest::qWait(300);
    EXPECT_FALSE(answer.has_value()) << "an action after the close answered the box";
    EXPECT_TRUE(box.isVisible());
    // Closing the box may itself count as an answer, so `answer` was checked before this.
    box.done(0);
    QTest::qWait(300);
    EXPECT_TRUE(service.closed.empty());
}

TEST_F(NotificationsTest, AClickOnTheNotificationBringsTheBoxForwardWithoutAnswering)
{
    QMessageBox& box = open(kAlarm, "HORLOBRONZIX  7:31");
    QWidget other;
    other.show();
    // Takes the focus from the box first; otherwise the wait below could succeed without the click
    // having done anything.
    QApplication::setActiveWindow(&other);
    service.emitSignal("ActionInvoked", 1, QString("default"));
    EXPECT_TRUE(QTest::qWaitFor([&box] { return box.isActiveWindow(); }, 5000));
    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(service.closed.empty());
}

#include "notifications_test.moc"
