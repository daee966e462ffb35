#pragma once

// What the fuzz targets share: a quiet engine on a copy of the assets folder, the input as text,
// and a file of an input written into that copy for the length of one call.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "tests/support/TempFolder.h"

namespace blush::fuzz {

// The bytes of an input as text.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A fresh folder under the system's temporary folder, removed with everything in it when it goes
// (the tests' own).
using TemporaryFolder = test::TempFolder;

// A copy of the game's assets folder in a fresh temporary folder, made on first use and removed
// when the process ends, so inputs can be written beside the real files they name.
const std::filesystem::path& AssetsCopy();

// The options of an engine per input: the log goes to its listeners only (nothing on standard
// error), a fresh temporary data folder, the fixed device profile and clocks, the assets copy.
EngineOptions QuietEngineOptions();

// Writes `text` as "<AssetsCopy()>/<relative>" and removes it again when it goes.
class AssetFile {
public:
    AssetFile(std::string_view relative, std::string_view text);
    ~AssetFile();
    AssetFile(const AssetFile&) = delete;
    AssetFile& operator=(const AssetFile&) = delete;

private:
    std::filesystem::path _path;
};

// The name under which targets write their input into the assets copy ("scenes/<name>.json").
inline constexpr const char* kInputName = "FuzzInput";

}  // namespace blush::fuzz
