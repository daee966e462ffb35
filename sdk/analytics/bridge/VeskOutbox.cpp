#include "sdk/analytics/bridge/VeskOutbox.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/platform/DataFolder.h"
#include "sdk/analytics/records/VeskRequest.h"
#include "sdk/analytics/util/JsonRecordReader.h"

namespace blush {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSuffix = ".json";
constexpr std::size_t kDigits = 20;

std::optional<std::uint64_t> SequenceOf(std::string_view fileName) {
    if (!fileName.ends_with(kSuffix)) return std::nullopt;
    const std::string_view digits = fileName.substr(0, fileName.size() - kSuffix.size());
    if (digits.empty() || digits.size() > kDigits) return std::nullopt;
    std::uint64_t sequence = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), sequence);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return sequence;
}

// DataFolder's temporary file, left behind when a process died in the middle of a write.
bool IsInterruptedWrite(std::string_view fileName) {
    return fileName.starts_with('.') && fileName.find(".tmp.") != std::string_view::npos;
}

constexpr std::string_view kAsideTag = "unreadable";

// An entry kept aside by an earlier run.
bool IsKeptAside(std::string_view fileName) {
    return fileName.find(std::string(kSuffix) + "." + std::string(kAsideTag)) != std::string_view::npos;
}

// Why a text is not a request record; empty when it is one.
std::string RecordProblem(std::string_view text) {
    JsonRecordReader reader(text);
    VeskRequest request;
    if (reader.BeginRoot()) request.Reflect(reader);
    if (!reader.EndRoot()) return reader.Error();
    if (!reader.Mistyped().empty()) return reader.Mistyped().front();
    return {};
}

std::string InFolder(std::string_view fileName) {
    std::string name(VeskOutbox::kFolder);
    name += '/';
    name += fileName;
    return name;
}

// The names in the outbox folder; none when it does not exist.
std::vector<std::string> FileNames(const DataFolder& files) {
    std::vector<std::string> names;
    const auto folder = files.Resolve(VeskOutbox::kFolder);
    if (!folder) return names;
    std::error_code error;
    for (fs::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    return names;
}

bool Older(const VeskOutbox::Entry& a, const VeskOutbox::Entry& b) { return a.sequence < b.sequence; }

}  // namespace

VeskOutbox::VeskOutbox(DataFolder& files, Logger& log) : _files(files), _log(log) {
    std::error_code ignored;
    const auto folder = _files.Resolve(kFolder);
    const fs::file_status status = folder ? fs::symlink_status(*folder, ignored) : fs::file_status();
    if (fs::exists(status) && !fs::is_directory(status)) {
        std::string error;
        const auto aside = _files.SetAside(kFolder, kAsideTag, error);
        _log.Error("VeskController: expected the outbox folder " + Printable(kFolder) + ", found something else; " +
                   (aside ? "it is kept as " + Printable(*aside) + " and a new outbox is started"
                          : "it could not be kept aside (" + error + "), so posts are not kept for a later run"));
        _readOnly = !aside;
        return;
    }
    _readOnly = fs::exists(status) && !_files.MayWrite(kFolder);
    if (_readOnly) {
        _log.Warning("VeskController: the outbox folder " + Printable(kFolder) +
                     " may not be written; its posts are answered but stay in it, and new posts are not kept "
                     "for a later run");
    }
    std::uint64_t highest = 0;
    for (const std::string& fileName : FileNames(_files)) {
        const std::string name = InFolder(fileName);
        if (IsKeptAside(fileName)) continue;
        if (IsInterruptedWrite(fileName)) {
            if (!_readOnly) _files.Delete(name);
            continue;
        }
        const std::optional<std::uint64_t> sequence = SequenceOf(fileName);
        if (!sequence) {
            _log.Error("VeskController: the outbox holds " + Printable(fileName) +
                       ", which is not an entry (expected <number>.json); it is left alone");
            continue;
        }
        highest = std::max(highest, *sequence);
        const auto path = _files.Resolve(name);
        if (path && !fs::is_regular_file(fs::symlink_status(*path, ignored))) {
            std::string error;
            const auto aside = _readOnly ? std::nullopt : _files.SetAside(name, kAsideTag, error);
            _log.Error("VeskController: the outbox entry " + Printable(name) + " is not a file; " +
                       (aside ? "it is kept as " + Printable(*aside) : std::string("it is left alone")));
            continue;
        }
        std::optional<std::string> text = _files.ReadAllText(name);
        if (!text) continue;  // unreadable: the data folder said why; the file is left alone
        if (const std::string problem = RecordProblem(*text); !problem.empty()) {
            std::string error;
            const auto aside = _readOnly ? std::nullopt : _files.SetAside(name, kAsideTag, error);
            _log.Error("VeskController: the outbox entry " + Printable(name) + " holds " + Printable(*text, 96) +
                       " (" + Printable(problem, 160) + "); expected a request record; " +
                       (aside ? "it is kept as " + Printable(*aside) : std::string("it is left alone")));
            continue;
        }
        _leftOver.push_back(Entry{*sequence, std::move(*text)});
    }
    std::sort(_leftOver.begin(), _leftOver.end(), Older);
    _next = highest + 1;
}

std::vector<VeskOutbox::Entry> VeskOutbox::TakeLeftOver() {
    return std::exchange(_leftOver, {});
}

std::optional<std::uint64_t> VeskOutbox::Add(std::string_view requestJson) {
    if (_readOnly) return std::nullopt;
    const std::uint64_t sequence = _next++;
    // On the frame, so not flushed to the disk: what must survive is a killed process, and the
    // system keeps a completed write for it.
    if (!_files.WriteAllText(EntryName(sequence), requestJson, WriteDurability::Process)) return std::nullopt;
    return sequence;
}

bool VeskOutbox::Remove(std::uint64_t sequence) {
    return !_readOnly && _files.Delete(EntryName(sequence));
}

std::vector<VeskOutbox::Entry> VeskOutbox::ReadAll(const DataFolder& files) {
    std::vector<Entry> entries;
    for (const std::string& fileName : FileNames(files)) {
        const std::optional<std::uint64_t> sequence = SequenceOf(fileName);
        if (!sequence) continue;
        if (std::optional<std::string> text = files.ReadAllText(InFolder(fileName)))
            entries.push_back(Entry{*sequence, std::move(*text)});
    }
    std::sort(entries.begin(), entries.end(), Older);
    return entries;
}

std::string VeskOutbox::EntryName(std::uint64_t sequence) {
    char digits[kDigits + 1];
    std::snprintf(digits, sizeof digits, "%020llu", static_cast<unsigned long long>(sequence));
    return InFolder(std::string(digits) + std::string(kSuffix));
}

}  // namespace blush
