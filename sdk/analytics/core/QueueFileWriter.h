#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace blush {

class Logger;
class MainThreadQueue;

// Rewrites one file off the frame. Schedule hands over what makes the text to write (main
// thread) and returns at once: a worker thread makes the text and replaces the file with it
// (temporary file, flush, rename).
// At most one write is in flight; texts scheduled meanwhile collapse into the newest, written
// next. WriteNow writes on the calling thread after the write in flight, and supersedes what is
// scheduled, so the file never goes back to an older text. Failures reach the log through the
// main-thread queue; a failure the same as the one before it (a read-only file fails every
// write alike) is not logged again until a write succeeds. Destroying the writer finishes the
// scheduled write, then joins.
// What waits for a scheduled text to be on disk (`written`) is posted to the main-thread queue
// once a file holding that text or a newer one has replaced the old: after a failed write it
// waits for the next one that succeeds.
class QueueFileWriter {
public:
    QueueFileWriter(std::filesystem::path file, MainThreadQueue& queue, Logger& log);
    ~QueueFileWriter();
    QueueFileWriter(const QueueFileWriter&) = delete;
    QueueFileWriter& operator=(const QueueFileWriter&) = delete;

    // `makeText` runs on the worker and must own everything it reads.
    void Schedule(std::function<std::string()> makeText, std::function<void()> written = {});
    // False, with an error line, when the file could not be replaced.
    bool WriteNow(std::string_view text);
    // Waits until nothing is scheduled or being written.
    void Flush();
    // Whether a text is scheduled or being written.
    bool Busy() const;
    // Files written so far, by either way.
    std::uint64_t Writes() const;

private:
    void Run();

    const std::filesystem::path _file;
    MainThreadQueue& _queue;
    Logger& _log;
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::function<std::string()> _scheduled;
    std::vector<std::function<void()>> _scheduledWritten;
    bool _writing = false;
    bool _stopping = false;
    std::uint64_t _writes = 0;
    // The last failure logged; empty after a success.
    std::string _lastError;
    std::thread _worker;
};

}  // namespace blush
