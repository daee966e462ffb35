#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace blush {

// Where the game's assets are, first match wins: `given` (--assets) when not empty; the
// BLUSH_ASSETS environment variable when set; share/blush/assets of the installation the
// executable runs from (`<prefix>/bin/blush` reads `<prefix>/share/blush/assets`); the source
// tree's assets/ for an executable in this build's folder. A folder that was asked for but
// does not exist, or finding none, is an error in `error` ("the assets folder \"/x\" (--assets)
// does not exist").
std::optional<std::filesystem::path> FindAssetsFolder(const std::filesystem::path& given, std::string& error);

}  // namespace blush
