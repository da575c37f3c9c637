#pragma once

#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace base {

// What a later start of the program asks of the instance that runs.
enum class InstanceRequest {
    Stop, // ask the stop question at the next tick, as if Ctrl+F11 were held
    Raise, // bring the open windows forward
};

// The running instance's ear for later starts: a local socket at path, in the user's private
// runtime folder beside the instance lock. Only processes of the same user are heard.
class InstanceServer final : public QObject {
public:
    using Handler = std::function<void(InstanceRequest)>;
    // Only the instance that holds the lock may listen, so a socket file left by one that
    // crashed is taken over.
    InstanceServer(const std::filesystem::path& path, Handler handler);
    ~InstanceServer() override;
    bool listening() const;

private:
    void accept();
    void read(QLocalSocket* peer);

    std::unique_ptr<QLocalServer> server_;
    Handler handler_;
};

// From a later start: hands request to the instance listening at path and waits for its
// word that it took it; false when no instance answered.
bool askRunningInstance(const std::filesystem::path& path, InstanceRequest request);

} // namespace base
