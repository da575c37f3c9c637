// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop-notification service for end-to-end tests: owns org.freedesktop.Notifications on
// the session bus it is started on and records what it is asked, one line each:
//   notify<TAB>id<TAB>app<TAB>summary<TAB>body<TAB>icon<TAB>actions<TAB>desktop-entry
//   close<TAB>id                   (CloseNotification from a program)
//   invoke<TAB>id<TAB>action       (an action chosen on request, as by a person)
// (tabs, line breaks and backslashes inside a field written as \t, \n and \\; the actions as
// key=label pairs joined by "|").
//
//   notification_standin RECORD_FILE [--inhibited true|false]
//
// RECORD_FILE appears (empty) only once the name is owned, so a test can wait for it.
// Inhibited is readable through org.freedesktop.DBus.Properties, as a Do-Not-Disturb switch.
// A test plays the person through the interface io.github.horlobronzix.tintalex.Tests:
//   InvokeAction(u id, s action): the action is chosen and the notification closed (reason 2),
//   in that order, as desktops do.
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <QVariantMap>

#include <cstdio>

namespace {

QString escaped(QString field)
{
    field.replace('\\', "\\\\");
    field.replace('\t', "\\t");
    field.replace('\n', "\\n");
    return field;
}

void record(const QString& path, const QStringList& fields)
{
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    QStringList escapedFields;
    for (const QString& field : fields)
        escapedFields << escaped(field);
    QTextStream(&file) << escapedFields.join('\t') << '\n';
}

class Notifications : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
    Q_PROPERTY(bool Inhibited READ inhibited)

public:
    Notifications(QObject* parent, QString recordPath, bool inhibited)
        : QDBusAbstractAdaptor(parent), recordPath_(std::move(recordPath)), inhibited_(inhibited)
    {}
    bool inhibited() const { return inhibited_; }

public slots:
    uint Notify(const QString& app, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints,
                int /*timeout*/)
    {
        const uint id = replacesId ? replacesId : ++lastId_;
        QStringList pairs;
        for (qsizetype i = 0; i + 1 < actions.size(); i += 2)
            pairs << actions[i] + '=' + actions[i + 1];
        record(recordPath_,
               {"notify", QString::number(id), app, summary, body, icon, pairs.join('|'),
                hints.value("desktop-entry").toString()});
        return id;
    }
    void CloseNotification(uint id)
    {
        record(recordPath_, {"close", QString::number(id)});
        emit NotificationClosed(id, 3);
    }
    void invoke(uint id, const QString& action)
    {
        record(recordPath_, {"invoke", QString::number(id), action});
        emit ActionInvoked(id, action);
        emit NotificationClosed(id, 2);
    }
    QStringList GetCapabilities() { return {"body"}; }
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = "tintalex tests";
        version = "1";
        specVersion = "1.2";
        return "notification-standin";
    }

signals:
    void NotificationClosed(uint id, uint reason);
    void ActionInvoked(uint id, const QString& actionKey);

private:
    QString recordPath_;
    bool inhibited_;
    uint lastId_ = 0;
};

// The person, as a test plays it.
class Tests : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.horlobronzix.tintalex.Tests")

public:
    Tests(QObject* parent, Notifications& service) : QDBusAbstractAdaptor(parent), service_(service)
    {}

public slots:
    void InvokeAction(uint id, const QString& action) { service_.invoke(id, action); }

private:
    Notifications& service_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bool inhibited = false;
    if (const qsizetype at = args.indexOf("--inhibited"); at >= 0 && at + 1 < args.size()) {
        inhibited = args.at(at + 1) == "true";
        args.remove(at, 2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: notification_standin RECORD_FILE [--inhibited true|false]\n");
        return 2;
    }

    QObject root;
    auto* service = new Notifications(&root, args.first(), inhibited);
    new Tests(&root, *service);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject("/org/freedesktop/Notifications", &root,
                            QDBusConnection::ExportAdaptors)) {
        std::fprintf(stderr, "notification_standin: no session bus\n");
        return 1;
    }
    if (bus.interface()
            ->registerService("org.freedesktop.Notifications",
                              QDBusConnectionInterface::DontQueueService,
                              QDBusConnectionInterface::DontAllowReplacement)
            .value()
        != QDBusConnectionInterface::ServiceRegistered) {
        std::fprintf(stderr, "notification_standin: the name is taken\n");
        return 1;
    }
    QFile record(args.first());
    if (!record.open(QIODevice::Append)) {
        std::fprintf(stderr, "notification_standin: cannot write the record file\n");
        return 1;
    }
    record.close();
    return app.exec();
}

#include "notification_standin.moc"
