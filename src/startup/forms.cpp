// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/forms.h"

#include <QCoreApplication>

#include <stdexcept>

namespace startup {

FormRegistry::FormRegistry() : exit_([] { QCoreApplication::exit(0); }) {}

FormRegistry::~FormRegistry()
{
    // Windows still loaded at the end go without their unload steps, as on Quit.
    loaded_.clear();
}

void FormRegistry::setFactory(FormId id, Factory factory) { factories_[id] = std::move(factory); }

void FormRegistry::setExit(std::function<void()> exitProgram) { exit_ = std::move(exitProgram); }

Form& FormRegistry::load(FormId id)
{
    if (Form* form = find(id))
        return *form;
    auto factory = factories_.find(id);
    if (factory == factories_.end())
        throw std::logic_error("no window is registered under this name");
    std::unique_ptr<Form> form = factory->second();
    Form& ref = *form;
    loaded_[id] = std::move(form);
    return ref;
}

Form& FormRegistry::show(FormId id)
{
    Form& form = load(id);
    form.bringForward();
    return form;
}

void FormRegistry::unload(FormId id)
{
    auto it = loaded_.find(id);
    if (it == loaded_.end())
        return;
    std::unique_ptr<Form> form = std::move(it->second);
    loaded_.erase(it);
    form->unloadSteps();
    form->conceal();
    // The window may be unloading itself from one of its own handlers: delete it only once
    // the event loop has left that handler.
    form.release()->object().deleteLater();
    if (loaded_.empty())
        exit_();
}

void FormRegistry::endProgram() { exit_(); }

Form* FormRegistry::find(FormId id) const
{
    auto it = loaded_.find(id);
    return it == loaded_.end() ? nullptr : it->second.get();
}

} // namespace startup
