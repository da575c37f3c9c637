// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>
#include <QWidget>

namespace desktop {

namespace {

// Gives a screen reader words through a child widget without size whose accessible role is a
// notification. The first Announcement on a parent creates that child; later ones find it by
// object name among the direct children, so the name set here and the one searched for must stay
// equal.
class Spoken final : public QWidget {
public:
    explicit Spoken(QWidget& parent) : QWidget(&parent)
    {
        // The factory serves the whole process, so the static installs it once, however many of
        // these widgets are made.
        static const bool installed = (QAccessible::installFactory(&accessibleOf), true);
        (void)installed;
        setObjectName(QStringLiteral("announcement"));
        setGeometry(0, 0, 0, 0);
        setFocusPolicy(Qt::NoFocus);
        hide(); // silent until it has words
    }

private:
    static QAccessibleInterface* accessibleOf(const QString&, QObject* object)
    {
        auto* spoken = dynamic_cast<Spoken*>(object);
        return spoken ? new QAccessibleWidget(spoken, QAccessible::Notification) : nullptr;
    }
};

} // namespace

Announcement::Announcement(QWidget& parent)
    : widget_(
        parent.findChild<QWidget*>(QStringLiteral("announcement"), Qt::FindDirectChildrenOnly))
{
    if (!widget_)
        widget_ = new Spoken(parent);
}

void Announcement::say(const QString& name, const QString& description) const
{
    widget_->setAccessibleName(name);
    widget_->setAccessibleDescription(description);
    // Showing a widget that is already visible does nothing; hiding it first makes even repeated
    // words a new show.
    widget_->hide();
    widget_->show();
}

} // namespace desktop
