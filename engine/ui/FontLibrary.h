#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Font.h"

namespace blush {

class Engine;

// The fonts of one engine, each loaded once by name. The empty name (and "Default") is the
// default font, DejaVu Sans from the system's font folder; any other name is
// "fonts/<name>.ttf" in the assets folder, else "<name>.ttf" in the system's DejaVu folder.
// A font found nowhere gives one error line and fixed-width fallback metrics.
class FontLibrary {
public:
    static constexpr std::string_view kDefaultFontFile =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr std::string_view kSystemFontFolder = "/usr/share/fonts/truetype/dejavu";

    FontLibrary() = default;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    static FontLibrary& Of(Engine& engine);

    // Valid while the engine lives.
    Font& Get(std::string_view name);

private:
    Engine* _engine = nullptr;
    std::map<std::string, std::unique_ptr<Font>, std::less<>> _fonts;
};

}  // namespace blush
