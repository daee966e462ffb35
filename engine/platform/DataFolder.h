#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace blush {

class Logger;

// How far a whole-file write is carried before it returns. Disk: flushed to the disk, so it
// survives a power cut. Process: renamed into place without waiting for the disk, so it survives
// the process being killed (the system keeps what was written), at a fraction of the cost.
enum class WriteDurability { Disk, Process };

// The persistent data folder: whole files by name, kept across runs.
//
// A name is a relative path inside the folder ("progress.json", "saves/slot1.json"). A name that
// is empty, absolute, contains a NUL, a "." or ".." part, ends in '/', or leads out of the
// folder through a symbolic link is refused: the call logs an error and fails safely. Texts are
// bytes: any content, NUL bytes included, is stored as given.
class DataFolder {
public:
    // Creates the folder (and its parents) when missing; logs an error when it cannot.
    DataFolder(Logger& log, std::filesystem::path root);

    const std::filesystem::path& Root() const { return _root; }

    // The whole file; nullopt without an error line when it does not exist, nullopt with one
    // when it exists but cannot be read or the name is refused.
    std::optional<std::string> ReadAllText(std::string_view name) const;
    // Replaces the file as a whole: writes a temporary file beside it, flushes it to the disk and
    // renames it over the target, so a crash leaves the old file or the new one, never a part.
    // Creates missing subfolders. A file or folder without a write permission bit is read-only
    // (also for a process, such as root, that could write it): it is not replaced. False with an
    // error line on failure; the same failure again for the same name is not logged again.
    bool WriteAllText(std::string_view name, std::string_view text,
                      WriteDurability durability = WriteDurability::Disk);
    // Whether a regular file of that name exists (false for a refused name).
    bool Exists(std::string_view name) const;
    // True when a file was removed; false when there was none (no error line) or on failure.
    bool Delete(std::string_view name);
    // Whether the name may be written: what holds it (or, when nothing does, its folder) can be
    // written and carries a write permission bit.
    bool MayWrite(std::string_view name) const;
    // Renames what holds the name (a file or a folder) to "<name>.<tag>", or "<name>.<tag>-2",
    // "-3", ... when that is taken, so that it is kept and nothing replaces it unread. The new
    // name, or nullopt with the reason in `error` (nothing is logged).
    std::optional<std::string> SetAside(std::string_view name, std::string_view tag, std::string& error);
    // WriteAllText's replacement of one file at a path already checked, for any thread: it logs
    // nothing and says what failed in `error`.
    static bool ReplaceFile(const std::filesystem::path& path, std::string_view text, std::string& error,
                            WriteDurability durability = WriteDurability::Disk);
    // The checked path inside the folder; nullopt with an error line for a refused name.
    std::optional<std::filesystem::path> Resolve(std::string_view name) const;

    // $XDG_DATA_HOME/<appIdentifier> when that variable is an absolute path, otherwise
    // ~/.local/share/<appIdentifier>.
    static std::filesystem::path DefaultRoot(std::string_view appIdentifier);

private:
    // Logs a failure for `name` unless it is the one logged last for it.
    void ReportFailure(std::string_view name, const std::string& line);

    Logger& _log;
    std::filesystem::path _root;
    // The last failure logged for each name that is still failing.
    std::map<std::string, std::string, std::less<>> _failing;
};

}  // namespace blush
