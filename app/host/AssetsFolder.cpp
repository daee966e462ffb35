#include "app/host/AssetsFolder.h"

#include <cstdlib>
#include <system_error>

namespace blush {

namespace {

// Folders are compared as their absolute, normal form.
std::filesystem::path Normal(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::weakly_canonical(path, error);
    return error ? path.lexically_normal() : absolute;
}

bool IsFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::filesystem::path relative = Normal(path).lexically_relative(Normal(folder));
    return !relative.empty() && *relative.begin() != "..";
}

std::optional<std::filesystem::path> Asked(const std::filesystem::path& folder, const char* source,
                                           std::string& error) {
    if (IsFolder(folder)) return folder;
    std::error_code ignored;
    error = "the assets folder \"" + folder.string() + "\" (" + source + ") " +
            (std::filesystem::exists(folder, ignored) ? "is not a folder" : "does not exist");
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> FindAssetsFolder(const std::filesystem::path& given, std::string& error) {
    if (!given.empty()) return Asked(given, "--assets", error);
    if (const char* variable = std::getenv("BLUSH_ASSETS"); variable && variable[0] != '\0')
        return Asked(variable, "BLUSH_ASSETS", error);

    std::error_code failed;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (!failed) {
        const std::filesystem::path installed =
            executable.parent_path().parent_path() / BLUSH_INSTALL_DATADIR / "blush" / "assets";
        if (IsFolder(installed)) return installed;
        if (IsInside(executable, BLUSH_BUILD_DIR) && IsFolder(BLUSH_SOURCE_DIR "/assets"))
            return std::filesystem::path(BLUSH_SOURCE_DIR) / "assets";
    }
    error = "no assets folder: give --assets DIR or set BLUSH_ASSETS (none is installed beside \"" +
            executable.string() + "\")";
    return std::nullopt;
}

}  // namespace blush
