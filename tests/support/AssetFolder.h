#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/support/TempFolder.h"

namespace blush::test {

// A throwaway assets folder that a test fills with the files it needs.
class AssetFolder {
public:
    const std::filesystem::path& Path() const { return _folder.Path(); }

    // Writes `text` to "<root>/<relative>", making folders as needed.
    void Write(std::string_view relative, std::string_view text) const {
        const std::filesystem::path path = _folder.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

private:
    TempFolder _folder;
};

}  // namespace blush::test
