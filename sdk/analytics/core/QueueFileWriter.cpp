#include "sdk/analytics/core/QueueFileWriter.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Printable.h"
#include "engine/platform/DataFolder.h"

namespace blush {

QueueFileWriter::QueueFileWriter(std::filesystem::path file, MainThreadQueue& queue, Logger& log)
    : _file(std::move(file)), _queue(queue), _log(log), _worker([this] { Run(); }) {}

QueueFileWriter::~QueueFileWriter() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _worker.join();
}

void QueueFileWriter::Schedule(std::function<std::string()> makeText, std::function<void()> written) {
    {
        std::lock_guard lock(_mutex);
        _scheduled = std::move(makeText);
        if (written) _scheduledWritten.push_back(std::move(written));
    }
    _changed.notify_all();
}

bool QueueFileWriter::WriteNow(std::string_view text) {
    std::unique_lock lock(_mutex);
    _scheduled = nullptr;
    // The newer text holds what the scheduled one did.
    std::vector<std::function<void()>> waiting = std::exchange(_scheduledWritten, {});
    _changed.wait(lock, [this] { return !_writing; });
    // Held across the write, so the worker cannot start an older one meanwhile.
    std::string error;
    const bool written = DataFolder::ReplaceFile(_file, text, error);
    if (written) ++_writes;
    const bool report = !written && error != _lastError;
    _lastError = error;
    lock.unlock();
    if (!written) {
        lock.lock();
        _scheduledWritten.insert(_scheduledWritten.begin(), std::make_move_iterator(waiting.begin()),
                                 std::make_move_iterator(waiting.end()));
        lock.unlock();
        if (report) _log.Error("(Vesk) could not write " + Printable(_file.string()) + ": " + error);
        return false;
    }
    for (std::function<void()>& then : waiting) _queue.Post(std::move(then));
    return true;
}

void QueueFileWriter::Flush() {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return !_writing && !_scheduled; });
}

bool QueueFileWriter::Busy() const {
    std::lock_guard lock(_mutex);
    return _writing || static_cast<bool>(_scheduled);
}

std::uint64_t QueueFileWriter::Writes() const {
    std::lock_guard lock(_mutex);
    return _writes;
}

void QueueFileWriter::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _stopping || _scheduled; });
        if (!_scheduled) return;  // stopping with nothing left to write
        const std::function<std::string()> makeText = std::move(_scheduled);
        _scheduled = nullptr;
        std::vector<std::function<void()>> waiting = std::exchange(_scheduledWritten, {});
        _writing = true;
        lock.unlock();
        const std::string text = makeText();
        std::string error;
        const bool written = DataFolder::ReplaceFile(_file, text, error);
        lock.lock();
        _writing = false;
        const bool report = !written && error != _lastError;
        _lastError = error;
        if (written) {
            ++_writes;
            for (std::function<void()>& then : waiting) _queue.Post(std::move(then));
        } else {
            _scheduledWritten.insert(_scheduledWritten.begin(), std::make_move_iterator(waiting.begin()),
                                     std::make_move_iterator(waiting.end()));
        }
        if (!written && !_stopping && report) {
            Logger& log = _log;
            const std::string line = "(Vesk) could not write " + Printable(_file.string()) + ": " + error;
            _queue.Post([&log, line] { log.Error(line); });
        }
        _changed.notify_all();
    }
}

}  // namespace blush
