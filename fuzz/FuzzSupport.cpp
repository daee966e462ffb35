#include "fuzz/FuzzSupport.h"

#include <fstream>
#include <system_error>

namespace blush::fuzz {

namespace {

class TemporaryAssets {
public:
    TemporaryAssets() : _assets(_folder.Path() / "assets") {
        std::filesystem::copy(std::filesystem::path(BLUSH_SOURCE_DIR) / "assets", _assets,
                              std::filesystem::copy_options::recursive);
    }

    const std::filesystem::path& Assets() const { return _assets; }

private:
    TemporaryFolder _folder;
    std::filesystem::path _assets;
};

}  // namespace

const std::filesystem::path& AssetsCopy() {
    static const TemporaryAssets copy;
    return copy.Assets();
}

EngineOptions QuietEngineOptions() {
    EngineOptions options;
    options.echoLog = false;
    options.assetsFolder = AssetsCopy();
    return options;
}

AssetFile::AssetFile(std::string_view relative, std::string_view text) : _path(AssetsCopy() / relative) {
    std::filesystem::create_directories(_path.parent_path());
    std::ofstream out(_path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

AssetFile::~AssetFile() {
    std::error_code ignored;
    std::filesystem::remove(_path, ignored);
}

}  // namespace blush::fuzz
