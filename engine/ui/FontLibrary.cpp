/*
 * Looks fonts up by name and keeps each result in a map, so a repeated request returns the same
 * Font object. Callers enter through Of, which supplies the engine whose log and asset folders Get
 * relies on; Get then picks a source for an unseen name, loads it and stores it.
 */
#include "engine/ui/FontLibrary.h"

#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"

namespace blush {

FontLibrary& FontLibrary::Of(Engine& engine) {
    FontLibrary& library = engine.Statics<FontLibrary>();
    // Get dereferences this pointer, which is null after default construction, so a library must
    // be obtained here before use.
    library._engine = &engine;
    return library;
}

Font& FontLibrary::Get(std::string_view name) {
    const auto found = _fonts.find(name);
    if (found != _fonts.end())
        return *found->second;

    std::unique_ptr<Font> font;
    if (name.empty() || name == "Default") {
        font = Font::Load(std::filesystem::path(kDefaultFontFile), _engine->Log());
    } else if (!Assets::IsValidName(name) || name.find('/') != std::string_view::npos) {
        _engine->Log().Error("Font name \"" + std::string(name) +
                             "\" is not a plain asset name; using fixed-width metrics");
        font = Font::Fallback();
    } else {
        // The error_code overloads make a failed file check return false instead of throwing.
        std::error_code ignored;
        const std::optional<std::filesystem::path> own =
            _engine->AssetFiles().Resolve("fonts", name, ".ttf");
        std::filesystem::path file = own ? *own : std::filesystem::path();
        if (file.empty() || !std::filesystem::is_regular_file(file, ignored)) {
            const std::filesystem::path system =
                std::filesystem::path(kSystemFontFolder) / (std::string(name) + ".ttf");
            if (std::filesystem::is_regular_file(system, ignored))
                file = system;
        }
        font = Font::Load(file, _engine->Log());
    }
    font->SetName(name.empty() ? "Default" : std::string(name));
    // Fallback fonts are stored too, so a rejected name is logged only on its first request.
    return *_fonts.emplace(std::string(name), std::move(font)).first->second;
}

}  // namespace blush
