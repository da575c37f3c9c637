#pragma once

#include "classic/key_state.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QObject;

namespace desktop {

// Where the session tells whether the stop keys (Ctrl and F11) are down: an X11 grab, the
// desktop portal's shortcut. Made when the engine starts and dropped when it stops, so the
// keys belong to other programs the rest of the time.
class KeySource {
public:
    virtual ~KeySource() = default;
    virtual bool down(int virtualKey) = 0;
};

// The stop keys as the engine's tick asks them: down when the session's source says so, or
// once after a request (a /STOP from another start, the panel icon's menu), as if both keys
// had been held through the next tick.
class StopKeys final : public classic::KeyState {
public:
    using SourceFactory = std::function<std::unique_ptr<KeySource>(StopKeys&)>;
    // A request the engine has not taken up within requestLife is dropped: the engine may be
    // silenced and never ask, and a question popping up minutes later would be a surprise.
    // The default outlasts the engine's longest wait between two ticks.
    explicit StopKeys(SourceFactory makeSource = {},
                      std::chrono::milliseconds requestLife = std::chrono::seconds(70));
    ~StopKeys() override;

    // Listens for the keys while engine lives.
    void watchWhileAlive(QObject& engine);
    void watch(bool on);
    bool watching() const { return watching_; }

    // Counts only while watching: with no engine, nobody would take it up.
    void requestStop();

    std::int16_t GetAsyncKeyState(int virtualKey) override;

private:
    SourceFactory makeSource_;
    std::unique_ptr<KeySource> source_;
    std::chrono::milliseconds requestLife_;
    bool watching_ = false;
    // The keys a pending request still has to answer "down" for, and when it came.
    bool requestF11_ = false;
    bool requestControl_ = false;
    std::chrono::steady_clock::time_point requestedAt_;
};

// The source for a Qt platform: an X11 grab on xcb, the desktop portal on Wayland, none
// elsewhere (a /STOP request still works). Never opens an X connection on Wayland.
StopKeys::SourceFactory keySourceFor(const QString& platformName);

} // namespace desktop
