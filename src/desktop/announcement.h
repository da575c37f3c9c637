// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;
class QWidget;

namespace desktop {

// Says words to a screen reader wherever the keyboard is: a child of `parent` without size,
// exposed as a notification, which a screen reader speaks each time it shows (and it shows with
// its parent). A window only speaks once the keyboard reaches it, and some changes (a drop-down
// list's new item) raise no event a screen reader reads; this one says them.
class Announcement {
public:
    // The parent's announcement: made the first time, the same one after.
    explicit Announcement(QWidget& parent);
    // Shows the words again, now or when the parent next shows.
    void say(const QString& name, const QString& description) const;

private:
    QWidget* widget_;
};

} // namespace desktop
