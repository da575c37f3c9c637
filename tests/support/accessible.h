// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A control as a screen reader meets it: what Qt hands to the accessibility bus for it.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QObject>
#include <QString>
#include <QStringList>

#include <ostream>

// Failures show the texts a screen reader would speak.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace accessible {

inline QString name(QObject& control)
{
    return QAccessible::queryAccessibleInterface(&control)->text(QAccessible::Name);
}

inline QString description(QObject& control)
{
    return QAccessible::queryAccessibleInterface(&control)->text(QAccessible::Description);
}

inline QAccessible::Role role(QObject& control)
{
    return QAccessible::queryAccessibleInterface(&control)->role();
}

// What a field is called: its name, or for a drop-down list, which Qt names after its current
// item on Linux, the labels linked to it (frames left out).
inline QString called(QObject& field)
{
    QAccessibleInterface* self = QAccessible::queryAccessibleInterface(&field);
    if (self->role() != QAccessible::ComboBox)
        return self->text(QAccessible::Name);
    QStringList labels;
    for (const auto& [other, kind] : self->relations(QAccessible::Label))
        if (other->role() != QAccessible::Grouping)
            labels << other->text(QAccessible::Name);
    return labels.join(QLatin1Char('|'));
}

// Whether the field is labelled by the label on the accessibility bus.
inline bool labelledBy(QObject& field, QObject& label)
{
    const auto relations = QAccessible::queryAccessibleInterface(&field)->relations(
        QAccessible::Label);
    for (const auto& [other, kind] : relations)
        if (other->object() == &label)
            return true;
    return false;
}

} // namespace accessible
