/*
 * Collects messages and tasks from other threads in one mutex-guarded vector, which keeps their
 * posting order, until TakeAll swaps the whole batch out.
 */
#include "engine/core/MainThreadQueue.h"

namespace blush {

void MainThreadQueue::Post(PostedMessage message) {
    std::lock_guard lock(_mutex);
    _items.emplace_back(std::move(message));
}

void MainThreadQueue::Post(std::function<void()> task) {
    // Calling an empty std::function would throw, so none is queued.
    if (!task) return;
    std::lock_guard lock(_mutex);
    _items.emplace_back(std::move(task));
}

std::vector<MainThreadQueue::Item> MainThreadQueue::TakeAll() {
    std::vector<Item> items;
    std::lock_guard lock(_mutex);
    items.swap(_items);
    return items;
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(_mutex);
    return _items.empty();
}

}  // namespace blush
