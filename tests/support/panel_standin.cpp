// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
// A panel that takes icons, for end-to-end tests: owns org.kde.StatusNotifierWatcher on the
// session bus it is started on, with a host registered, and records each item that registers
// with it, one line each: item<TAB>service.
//
//   panel_standin RECORD_FILE
//
// RECORD_FILE appears (empty) only once the name is owned, so a test can wait for it.
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

class Watcher : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    Watcher(QObject* parent, QString recordPath)
        : QDBusAbstractAdaptor(parent), recordPath_(std::move(recordPath))
    {}
    bool hostRegistered() const { return true; }
    QStringList items() const { return items_; }
    int protocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message)
    {
        // Qt names its item by its bus name; others give a path on the caller's name.
        const QString item = service.startsWith('/') ? message.service() + service : service;
        items_ << item;
        QFile record(recordPath_);
        if (record.open(QIODevice::Append | QIODevice::Text))
            QTextStream(&record) << "item\t" << item << '\n';
        emit StatusNotifierItemRegistered(item);
    }
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    void StatusNotifierItemRegistered(const QString& item);
    void StatusNotifierItemUnregistered(const QString& item);
    void StatusNotifierHostRegistered();

private:
    QString recordPath_;
    QStringList items_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: panel_standin RECORD_FILE\n");
        return 2;
    }
    QObject root;
    new Watcher(&root, args.first());
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject("/StatusNotifierWatcher", &root, QDBusConnection::ExportAdaptors)) {
        std::fprintf(stderr, "panel_standin: no session bus\n");
        return 1;
    }
    if (bus.interface()
            ->registerService("org.kde.StatusNotifierWatcher",
                              QDBusConnectionInterface::DontQueueService,
                              QDBusConnectionInterface::DontAllowReplacement)
            .value()
        != QDBusConnectionInterface::ServiceRegistered) {
        std::fprintf(stderr, "panel_standin: the name is taken\n");
        return 1;
    }
    QFile record(args.first());
    if (!record.open(QIODevice::Append)) {
        std::fprintf(stderr, "panel_standin: cannot write the record file\n");
        return 1;
    }
    record.close();
    return app.exec();
}

#include "panel_standin.moc"
