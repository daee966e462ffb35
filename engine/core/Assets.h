#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace blush {

class JsonTree;
class Logger;

// The assets folder: scenes, prefabs, data assets, texts and textures, found by name. A name is
// a relative path of plain parts ("GameSettings", "Levels/GameScene1", "AHAP/NV/Success");
// anything that could leave the folder ("..", an absolute path, a backslash, a NUL, a link
// leading out) is refused with an error line. Parsed JSON files are kept for reuse.
class Assets {
public:
    Assets(Logger& log, std::filesystem::path root);
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    const std::filesystem::path& Root() const { return _root; }

    // Whether a name may be used at all (no line is logged).
    static bool IsValidName(std::string_view name);
    // The file "<root>/<folder>/<name><extension>", or nothing (with an error line) for a bad
    // name. The file need not exist.
    std::optional<std::filesystem::path> Resolve(std::string_view folder, std::string_view name,
                                                 std::string_view extension) const;
    bool Exists(std::string_view folder, std::string_view name, std::string_view extension) const;

    // The parsed JSON of "<folder>/<name>.json"; nothing (with one error line naming the file)
    // when it is missing or malformed. Parsed once and shared.
    std::shared_ptr<const JsonTree> LoadJson(std::string_view folder, std::string_view name);
    // The text of "<folder>/<name><extension>"; nothing, with an error line, when missing.
    std::optional<std::string> LoadText(std::string_view folder, std::string_view name, std::string_view extension);

    // Forgets the parsed files (for tools that edit assets while running).
    void ClearCache() { _json.clear(); }

private:
    Logger& _log;
    std::filesystem::path _root;
    std::unordered_map<std::string, std::shared_ptr<const JsonTree>> _json;
};

}  // namespace blush
