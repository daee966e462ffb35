#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace blush {

class DataFolder;
class Logger;

// The desktop controller's durable record of the posts whose answer has not been delivered:
// one small file per post in the folder kFolder of the persistent data folder, named by a
// growing sequence number (EntryName) and holding the post's request record as JSON. Each file
// is written whole through a temporary file and a rename, so a killed process leaves it
// complete or absent. Main thread only.
class VeskOutbox {
public:
    static constexpr std::string_view kFolder = "VESK_OUTBOX";

    struct Entry {
        std::uint64_t sequence = 0;
        std::string requestJson;
    };

    // Reads what an earlier run left in the folder (see TakeLeftOver). An entry that does not
    // hold a request record is logged as an error and kept aside as "<entry>.unreadable" (-2,
    // -3, ... when taken), which later runs leave alone; anything else in the folder is logged
    // and left alone; the temporary file of an interrupted write is removed quietly. Something
    // other than a folder in the folder's place is kept aside the same way. A folder that may
    // not be written (DataFolder::MayWrite) is only read: one warning says so, and new posts and
    // answered entries then change nothing on disk. New entries are numbered after the highest
    // number found. Both must outlive the outbox.
    VeskOutbox(DataFolder& files, Logger& log);
    VeskOutbox(const VeskOutbox&) = delete;
    VeskOutbox& operator=(const VeskOutbox&) = delete;

    // The entries found at construction, oldest first; empty on later calls. They stay on
    // disk until removed.
    std::vector<Entry> TakeLeftOver();
    // Writes a new entry; its sequence number, or nullopt when the write failed (logged by the
    // data folder).
    std::optional<std::uint64_t> Add(std::string_view requestJson);
    // Removes an entry; false when there was none.
    bool Remove(std::uint64_t sequence);
    // The entries in a data folder's outbox now, oldest first, as stored (for tests and tools:
    // it reads every file and removes nothing).
    static std::vector<Entry> ReadAll(const DataFolder& files);

    // The entry's name in the data folder: "VESK_OUTBOX/<sequence, 20 digits>.json".
    static std::string EntryName(std::uint64_t sequence);

private:
    DataFolder& _files;
    Logger& _log;
    std::uint64_t _next = 1;
    bool _readOnly = false;
    std::vector<Entry> _leftOver;
};

}  // namespace blush
