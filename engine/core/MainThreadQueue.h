#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace blush {

// A named message from any thread to an object on the main thread: the object's name, the
// method (a message name its components handle) and an optional text argument.
struct PostedMessage {
    std::string objectName;
    std::string method;
    std::optional<std::string> text;
};

// The queue through which other threads reach the main thread. Everything posted is delivered,
// in posting order, in the next frame's message step.
class MainThreadQueue {
public:
    using Item = std::variant<PostedMessage, std::function<void()>>;

    // Thread-safe.
    void Post(PostedMessage message);
    // Thread-safe; the task runs on the main thread.
    void Post(std::function<void()> task);

    // Takes everything posted so far (main thread).
    std::vector<Item> TakeAll();
    bool Empty() const;

private:
    mutable std::mutex _mutex;
    std::vector<Item> _items;
};

}  // namespace blush
