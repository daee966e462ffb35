#include "engine/core/Assets.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"

namespace blush {

Assets::Assets(Logger& log, std::filesystem::path root) : _log(log), _root(std::move(root)) {}

Assets::~Assets() = default;

bool Assets::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 512 || name.front() == '/' || name.back() == '/') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        // With no further slash, find gives npos and min turns it into the size, so the last part
        // ends the loop. "Levels/GameScene1" has 17 characters: its parts span 0 to 6 and 7 to 17,
        // then start becomes 18.
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (const char c : part) {
            // Unsigned, so UTF-8 bytes from 0x80 up are not negative and do not pass for control
            // characters.
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || c == '\\' || c == ':' || u == 0x7f) return false;
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> Assets::Resolve(std::string_view folder, std::string_view name,
                                                     std::string_view extension) const {
    if (!IsValidName(name)) {
        _log.Error("Refused the asset name \"" + PrintableText(name) + "\": names are relative paths inside the assets folder");
        return std::nullopt;
    }
    std::filesystem::path path = _root / folder / (std::string(name) + std::string(extension));
    // A link inside the folder must not lead out of it.
    std::error_code error;
    const auto base = std::filesystem::weakly_canonical(_root, error);
    const auto resolved = std::filesystem::weakly_canonical(path, error);
    if (!error) {
        const auto [baseEnd, unused] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
        if (baseEnd != base.end()) {
            _log.Error("Refused the asset name \"" + PrintableText(name) + "\": it leads out of the assets folder");
            return std::nullopt;
        }
    }
    return path;
}

bool Assets::Exists(std::string_view folder, std::string_view name, std::string_view extension) const {
    if (!IsValidName(name)) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(_root / folder / (std::string(name) + std::string(extension)), error);
}

std::optional<std::string> Assets::LoadText(std::string_view folder, std::string_view name,
                                            std::string_view extension) {
    const auto path = Resolve(folder, name, extension);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        _log.Error("Missing asset file " + PrintableText(path->string()));
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::shared_ptr<const JsonTree> Assets::LoadJson(std::string_view folder, std::string_view name) {
    std::string key = std::string(folder) + "/" + std::string(name);
    if (auto it = _json.find(key); it != _json.end()) return it->second;
    const auto text = LoadText(folder, name, ".json");
    if (!text) return nullptr;
    std::string error;
    auto tree = JsonTree::Parse(*text, std::string(folder) + "/" + std::string(name) + ".json", error);
    if (!tree) {
        _log.Error(error);
        return nullptr;
    }
    // Only successful parses are kept, so a missing or malformed file is tried and logged again on
    // the next call.
    _json.emplace(std::move(key), tree);
    return tree;
}

}  // namespace blush
