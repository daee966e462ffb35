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

void QueueFileWriter::Schedule(std::function<std::string()> makeText) {
    {
        std::lock_guard lock(_mutex);
        _scheduled = std::move(makeText);
    }
    _changed.notify_all();
}

bool QueueFileWriter::WriteNow(std::string_view text) {
    std::unique_lock lock(_mutex);
    _scheduled = nullptr;
    _changed.wait(lock, [this] { return !_writing; });
    // Held across the write, so the worker cannot start an older one meanwhile.
    std::string error;
    const bool written = DataFolder::ReplaceFile(_file, text, error);
    if (written) ++_writes;
    const bool report = !written && error != _lastError;
    _lastError = error;
    lock.unlock();
    if (report) _log.Error("(Vesk) could not write " + Printable(_file.string()) + ": " + error);
    return written;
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
        } else if (!_stopping && report) {
            Logger& log = _log;
            const std::string line = "(Vesk) could not write " + Printable(_file.string()) + ": " + error;
            _queue.Post([&log, line] { log.Error(line); });
        }
        _changed.notify_all();
    }
}

}  // namespace blush
