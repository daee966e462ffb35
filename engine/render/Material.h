#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace blush {

class Engine;

// How a surface is drawn: a shader by name and the named properties it reads (colours, numbers
// and textures). "_Color" is the main colour and "_MainTex" the main texture. Loaded from
// "materials/<Name>.json" or made in code; a renderer's per-object copy is made with the copy
// constructor, so changing it leaves the shared material as it was.
class Material final : public Asset {
public:
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kMainTex = "_MainTex";
    static constexpr std::string_view kDefaultShader = "Standard";

    // A material of the shader, with "_Color" white.
    explicit Material(std::string shader = std::string(kDefaultShader));
    // The same shader, properties and name, as a new object.
    Material(const Material& other);

    // From {"shader": "...", "colors": {"_Color": [r, g, b, a] or "#RRGGBB"}, "floats":
    // {"_Glossiness": 0.5}, "textures": {"_MainTex": "TextureName"}} in "materials/<name>.json".
    // nullptr when the file is missing or not an object; a bad entry is logged and skipped.
    static std::unique_ptr<Material> Load(Engine& engine, std::string_view name);

    const std::string& Shader() const { return _shader; }
    void SetShader(std::string shader);

    bool HasProperty(std::string_view name) const;
    // A colour property; transparent black when the material has none of that name.
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& color);
    // A number property; 0 when the material has none of that name.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // A texture property; nullptr when none is set (or it was destroyed).
    Texture* GetTexture(std::string_view name) const;
    // nullptr removes the texture.
    void SetTexture(std::string_view name, Texture* texture);

    // "_Color" and "_MainTex".
    Color color() const { return GetColor(kColor); }
    void SetColor(const Color& color) { SetColor(kColor, color); }
    Texture* mainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(Texture* texture) { SetTexture(kMainTex, texture); }

    // Every property, by name, for the window to bind.
    const std::map<std::string, Color, std::less<>>& Colors() const { return _colors; }
    const std::map<std::string, float, std::less<>>& Floats() const { return _floats; }
    const std::map<std::string, Ref<Texture>, std::less<>>& Textures() const { return _textures; }

    // Counts changes, so the window can tell when to bind the properties again.
    std::uint64_t Version() const { return _version; }

private:
    std::string _shader;
    std::map<std::string, Color, std::less<>> _colors;
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, Ref<Texture>, std::less<>> _textures;
    std::uint64_t _version = 1;
};

}  // namespace blush
