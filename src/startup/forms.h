// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <memory>

namespace startup {

// The program's windows, by the names its code has always used for them.
enum class FormId {
    Form1, // configuration: the chimes' settings and the log-on entry
    Form2, // sound chooser: picks a WAV or MIDI file, or the beep, for a sound field
    Form3, // engine: hidden, ticks every two seconds, strikes the hours, fires the alarms
    Form4, // welcome: the hub every other window returns to
    Form5, // About: the analog clock and the readme
    Form6, // daily alarms: ten named alarms
};

// A loaded window of the program. Its constructor runs its load steps; unloading runs
// unloadSteps() and then destroys it.
class Form {
public:
    virtual ~Form() = default;
    // Shows the window non-modally, or brings it forward when it already shows.
    virtual void bringForward() {}
    // Hides it at once; the object itself goes when the event loop next turns.
    virtual void conceal() {}
    virtual void unloadSteps() {}
    virtual QObject& object() = 0;
};

// Which windows are loaded. Showing loads a window that is not loaded and otherwise only
// brings it forward; when the last loaded window (the hidden engine counts) is unloaded, the
// program ends.
class FormRegistry {
public:
    using Factory = std::function<std::unique_ptr<Form>()>;

    FormRegistry();
    ~FormRegistry();
    FormRegistry(const FormRegistry&) = delete;
    FormRegistry& operator=(const FormRegistry&) = delete;

    void setFactory(FormId id, Factory factory);
    // How the program ends: by default the event loop is left. Tests record it instead.
    void setExit(std::function<void()> exitProgram);

    Form& load(FormId id);
    Form& show(FormId id);
    void unload(FormId id);
    // Ends the program at once: no window runs its unload steps.
    void endProgram();

    bool isLoaded(FormId id) const { return loaded_.count(id) != 0; }
    Form* find(FormId id) const;
    template <class T> T* find(FormId id) const { return dynamic_cast<T*>(find(id)); }
    bool empty() const { return loaded_.empty(); }

private:
    std::map<FormId, Factory> factories_;
    std::map<FormId, std::unique_ptr<Form>> loaded_;
    std::function<void()> exit_;
};

} // namespace startup
