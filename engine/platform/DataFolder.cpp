#include "engine/platform/DataFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"

namespace blush {

namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}


// Why a name may not be used, or empty when it may. Only the text is checked here.
std::string_view NameProblem(std::string_view name) {
    if (name.empty())
        return "the name is empty";
    // System calls take C strings that end at the first NUL, so they would act on a shorter name
    // than the one checked here.
    if (name.find('\0') != std::string_view::npos)
        return "the name contains a NUL byte";
    // Joining an absolute path to the root with operator/ would discard the root.
    if (name.front() == '/')
        return "the name is an absolute path";
    std::size_t start = 0;
    // The <= lets a trailing slash show up as an empty last part: for "a/" the second round starts
    // at 2, the size, and is refused. For "a" the next start is 2, past the size of 1, and the
    // loop ends.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty())
            return "the name has an empty part";
        if (part == "." || part == "..")
            return "the name has a '.' or '..' part";
        start = end + 1;
    }
    return {};
}

// Whether `inner` is `outer` or lies below it (both canonical).
bool IsWithin(const fs::path& inner, const fs::path& outer) {
    // Compares whole path parts instead of characters, so "/data/game2" does not count as lying
    // below "/data/game".
    auto innerPart = inner.begin();
    for (auto outerPart = outer.begin(); outerPart != outer.end(); ++outerPart, ++innerPart) {
        if (outerPart->empty())
            continue;  // the trailing empty part of "dir/"
        if (innerPart == inner.end() || *innerPart != *outerPart)
            return false;
    }
    return true;
}

// Writes all of the text, retrying short writes and interruptions. Returns 0 or an errno value.
int WriteFully(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Whether a path can be written and carries a write permission bit: a missing bit is the
// user's wish that it stay as it is, also for a process (root) that could write it.
bool Writable(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(path.c_str(), W_OK) == 0;
}

}  // namespace

void DataFolder::ReportFailure(std::string_view name, const std::string& line) {
    const auto found = _failing.find(name);
    if (found != _failing.end() && found->second == line)
        return;
    _failing[std::string(name)] = line;
    _log.Error(line);
}

bool DataFolder::MayWrite(std::string_view name) const {
    const auto path = Resolve(name);
    if (!path)
        return false;
    std::error_code error;
    fs::path existing = *path;
    while (!fs::exists(fs::symlink_status(existing, error)) && existing.has_parent_path() &&
           existing != existing.parent_path())
        existing = existing.parent_path();
    return Writable(existing) && (existing != *path || Writable(path->parent_path()));
}

std::optional<std::string> DataFolder::SetAside(std::string_view name, std::string_view tag, std::string& error) {
    const std::string stem = std::string(name) + "." + std::string(tag);
    std::string aside = stem;
    std::error_code failure;
    const auto from = Resolve(name);
    auto to = Resolve(aside);
    for (int n = 2; to && fs::exists(fs::symlink_status(*to, failure)); ++n) {
        aside = stem + "-" + std::to_string(n);
        to = Resolve(aside);
    }
    if (!from || !to) {
        error = "the name is refused";
        return std::nullopt;
    }
    fs::rename(*from, *to, failure);
    if (failure) {
        error = failure.message();
        return std::nullopt;
    }
    return aside;
}

DataFolder::DataFolder(Logger& log, std::filesystem::path root) : _log(log) {
    std::error_code error;
    // Made absolute once, so a later change of working directory does not move the folder. If that
    // fails, the path is kept as given.
    _root = fs::absolute(root, error);
    if (error)
        _root = std::move(root);
    fs::create_directories(_root, error);
    if (error || !fs::is_directory(_root, error)) {
        _log.Error("DataFolder: expected a folder at " + Printable(_root.string()) +
                   " that can be created: " +
                   (error ? error.message() : std::string("something else is there")));
    }
}

std::optional<std::filesystem::path> DataFolder::Resolve(std::string_view name) const {
    std::string_view problem = NameProblem(name);
    fs::path path = _root / fs::path(name);
    if (problem.empty()) {
        // A symbolic link inside the folder must not lead out of it.
        std::error_code error;
        // The root is resolved as well, otherwise a root reached through a link would make its own
        // files look outside. The weakly canonical form accepts missing trailing parts, so a file
        // yet to be created can pass.
        const fs::path realRoot = fs::weakly_canonical(_root, error);
        const fs::path realPath = error ? fs::path() : fs::weakly_canonical(path, error);
        if (error) {
            problem = "the path cannot be followed";
        } else if (!IsWithin(realPath, realRoot)) {
            problem = "the name leads out of the folder";
        }
    }
    if (!problem.empty()) {
        _log.Error("DataFolder: refused the name " + Printable(name) + " (" + std::string(problem) +
                   "); expected a relative path inside " + Printable(_root.string()));
        return std::nullopt;
    }
    // Returns the path as named, not the resolved one, so a rename or removal acts on a link
    // itself and not on its target.
    return path;
}

std::optional<std::string> DataFolder::ReadAllText(std::string_view name) const {
    const auto path = Resolve(name);
    if (!path)
        return std::nullopt;
    const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is an ordinary answer and logs nothing. ENOTDIR is the same case for
        // "a/b" when "a" is a file.
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        _log.Error("DataFolder: could not open " + Printable(path->string()) +
                   " for reading: " + ErrnoText(errno));
        return std::nullopt;
    }
    std::string text;
    int failure = 0;
    struct stat info {};
    // Asks about the open descriptor, so the check and the reads concern the same file even if the
    // name is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        failure = errno;
    } else if (!S_ISREG(info.st_mode)) {
        failure = EISDIR;
    } else {
        // Only a size hint: the loop reads until the end of the file, so one that has grown since
        // is still read whole.
        text.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[16384];
        for (;;) {
            const ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count == 0)
                break;
            if (count < 0) {
                if (errno == EINTR)
                    continue;
                failure = errno;
                break;
            }
            text.append(buffer, static_cast<std::size_t>(count));
        }
    }
    ::close(fd);
    // Text read before a failure is dropped; callers get the whole file or nothing.
    if (failure != 0) {
        _log.Error("DataFolder: could not read " + Printable(path->string()) +
                   " as a file: " + ErrnoText(failure));
        return std::nullopt;
    }
    return text;
}

bool DataFolder::WriteAllText(std::string_view name, std::string_view text, WriteDurability durability) {
    const auto path = Resolve(name);
    if (!path)
        return false;
    std::string error;
    if (!ReplaceFile(*path, text, error, durability)) {
        ReportFailure(name, "DataFolder: could not write " + Printable(path->string()) + " (" + error + ")");
        return false;
    }
    _failing.erase(std::string(name));
    return true;
}

bool DataFolder::ReplaceFile(const std::filesystem::path& path, std::string_view text, std::string& error,
                             WriteDurability durability) {
    const bool toDisk = durability == WriteDurability::Disk;
    const fs::path folder = path.parent_path();
    std::error_code folderError;
    fs::create_directories(folder, folderError);
    std::error_code ignored;
    if (fs::exists(path, ignored) && !Writable(path)) {
        error = "the file is read-only (it has no write permission); it is kept as it is";
        return false;
    }
    if (fs::is_directory(folder, ignored) && !Writable(folder)) {
        error = "its folder is read-only (it has no write permission); the file is kept as it is";
        return false;
    }

    std::string temporaryName = ".";
    temporaryName += path.filename().string();
    temporaryName += ".tmp.XXXXXX";
    std::string temporary = (folder / temporaryName).string();
    const int fd = folderError ? -1 : ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "no temporary file in its folder: " + (folderError ? folderError.message() : ErrnoText(errno));
        return false;
    }
    std::string_view step = "write";
    int failure = WriteFully(fd, text);
    if (failure == 0 && toDisk && ::fsync(fd) != 0) {
        failure = errno;
        step = "flush";
    }
    if (::close(fd) != 0 && failure == 0) {
        failure = errno;
        step = "close";
    }
    if (failure == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = errno;
        step = "rename";
    }
    if (failure != 0) {
        ::unlink(temporary.c_str());
        error = std::string(step) + " failed: " + ErrnoText(failure) + "; the old file is kept";
        return false;
    }
    if (!toDisk) return true;
    // Makes the rename itself durable; the new file is complete either way.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

bool DataFolder::Exists(std::string_view name) const {
    const auto path = Resolve(name);
    std::error_code error;
    // The error_code overload keeps a failed lookup from throwing; it simply yields false, as a
    // folder does.
    return path && fs::is_regular_file(*path, error);
}

bool DataFolder::Delete(std::string_view name) {
    const auto path = Resolve(name);
    if (!path)
        return false;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(*path, error);
    if (!fs::exists(status))
        return false;
    if (fs::is_directory(status)) {
        _log.Error("DataFolder: expected a file to delete at " + Printable(path->string()) +
                   ", found a folder; it is kept");
        return false;
    }
    if (!fs::remove(*path, error)) {
        ReportFailure(name, "DataFolder: could not delete " + Printable(path->string()) + ": " + error.message());
        return false;
    }
    _failing.erase(std::string(name));
    return true;
}

std::filesystem::path DataFolder::DefaultRoot(std::string_view appIdentifier) {
    const fs::path id{std::string(appIdentifier)};
    // A relative value is ignored, as an unset or empty one is.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return fs::path(xdg) / id;
    }
    std::string home;
    if (const char* variable = std::getenv("HOME"); variable != nullptr && variable[0] != '\0') {
        home = variable;
    } else {
        passwd entry{};
        passwd* found = nullptr;
        // Holds the strings that `entry` points to, so the home folder is copied out before this
        // buffer goes away.
        std::vector<char> buffer(16384);
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
            found != nullptr && found->pw_dir != nullptr) {
            home = found->pw_dir;
        }
    }
    // If neither source gave a home, this path is relative, and the constructor then resolves it
    // against the working directory.
    return fs::path(home) / ".local" / "share" / id;
}

}  // namespace blush
