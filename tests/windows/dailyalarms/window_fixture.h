// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alarms_fixture.h"

#include "windows/dailyalarms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

// What a frame shows, as the user reads it.
struct FrameView {
    // frame() and the tests fill this struct by position, so the order of the fields matters: the
    // two booleans could be swapped without a compile error.
    std::string caption, name, hour, minute;
    bool message, active;
    std::string sound;
    bool operator==(const FrameView&) const = default;
};

// Lets a failed EXPECT_EQ print both frames as readable text.
inline std::ostream& operator<<(std::ostream& out, const FrameView& f)
{
    return out << f.caption << " '" << f.name << "' " << f.hour << ":" << f.minute
               << " message=" << f.message << " active=" << f.active << " sound=" << f.sound;
}

// The daily-alarms window opened over an alarm table loaded from a settings file.
class DailyAlarmsTest : public AlarmTableTest {
protected:
    // Form6 is the real window. Form4 and Form2 are stubs tied to the two counters below, so a
    // test can tell that one was shown without building it.
    void SetUp() override
    {
        state.settings.langue = 0;
        state.forms.setFactory(startup::FormId::Form4,
                               [this] { return std::make_unique<fakes::StubForm>(welcomeShown); });
        state.forms.setFactory(startup::FormId::Form2,
                               [this] { return std::make_unique<fakes::StubForm>(chooserShown); });
        state.forms.setFactory(startup::FormId::Form6,
                               [this] { return std::make_unique<windows::Form6>(state); });
    }

    // The table is loaded before the window is shown, so the frames and the list start from these
    // keys. Without keys the table is loaded from an empty text.
    windows::Form6& open(const std::string& keys = {})
    {
        loadAlarms(keys);
        return *dynamic_cast<windows::Form6*>(&state.forms.show(startup::FormId::Form6));
    }
    // The result of find is dereferenced unchecked, so this and every control accessor below need
    // open() first and the form still loaded.
    windows::Form6& window() { return *state.forms.find<windows::Form6>(startup::FormId::Form6); }

    template <class T> T& control(const QString& name)
    {
        T* found = window().findChild<T*>(name);
        // Throwing makes a wrong name or type fail the test with that name instead of
        // dereferencing null.
        if (!found)
            throw std::runtime_error("no control " + name.toStdString());
        return *found;
    }
    // i is the frame's place in the window from 0 to 3, not the alarm's number. With the scroll
    // bar at 6, NomAlarme(0) belongs to alarm 7.
    template <class T> T& control(const char* name, int i)
    {
        return control<T>(QStringLiteral("%1(%2)").arg(name).arg(i));
    }
    QLineEdit& nom(int i) { return control<QLineEdit>("NomAlarme", i); }
    QLineEdit& hour(int i) { return control<QLineEdit>("HFeld", i); }
    QLineEdit& minute(int i) { return control<QLineEdit>("MFeld", i); }
    QLineEdit& sound(int i) { return control<QLineEdit>("SonAlarme", i); }
    QCheckBox& message(int i) { return control<QCheckBox>("Affich", i); }
    QCheckBox& active(int i) { return control<QCheckBox>("ActifAlarme", i); }
    QPushButton& modify(int i) { return control<QPushButton>("Command1", i); }
    QPushButton& restore(int i) { return control<QPushButton>("Command2", i); }
    QScrollBar& scrollBar() { return control<QScrollBar>("VScroll1"); }
    QComboBox& list() { return control<QComboBox>("Combo1"); }
    QLabel& helpLine() { return control<QLabel>("HelpField"); }

    // The texts come out as UTF-8, whatever bytes the table stores, so compare stored bytes
    // through state.alarms instead.
    FrameView frame(int i)
    {
        return {control<QGroupBox>("Frame1", i).title().toStdString(),
                nom(i).text().toStdString(),
                hour(i).text().toStdString(),
                minute(i).text().toStdString(),
                message(i).isChecked(),
                active(i).isChecked(),
                sound(i).text().toStdString()};
    }

    // setText sends no key presses, and QLineEdit emits textChanged for it but not textEdited. The
    // values stay in the frame until Modify is clicked, and scrolling before that loses them.
    void edit(int i, const QString& name, const QString& h, const QString& m)
    {
        nom(i).setText(name);
        hour(i).setText(h);
        minute(i).setText(m);
    }

    std::vector<std::string> listItems()
    {
        std::vector<std::string> items;
        items.reserve(list().count());
        for (int i = 0; i < list().count(); ++i)
            items.push_back(list().itemText(i).toStdString());
        return items;
    }

    // The user picks the item at `index` from the drop-down list.
    void choose(int index)
    {
        list().setCurrentIndex(index);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is sent by
        // hand. This also makes picking the item that is already current count as a choice.
        emit list().activated(index);
    }

    // One click on the scroll bar's lower arrow.
    void scrollDownOne() { scrollBar().triggerAction(QAbstractSlider::SliderSingleStepAdd); }

    // Texts are in the order shown and add up over the test, questions as well as errors, until
    // program.box.shown is cleared.
    std::vector<std::string> boxTexts()
    {
        std::vector<std::string> texts;
        for (const fakes::ShownBox& b : program.box.shown)
            texts.push_back(b.text);
        return texts;
    }

    int welcomeShown = 0;
    int chooserShown = 0;
};
