/*
 * Stores a shader name and three maps of named properties, and fills them from a JSON file. The
 * public setters write through Put or erase, then raise the version that tells a reader of the
 * maps to bind again; the getters go through Find and fall back to a fixed value. Load builds a
 * default material first and writes its members directly, so a loaded material still has its
 * starting version.
 */
#include "engine/render/Material.h"

#include <cmath>
#include <limits>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"

namespace blush {

namespace {

// Gives a pointer to the stored value, or nullptr, so callers can tell a missing name from a
// stored default. The maps' std::less<> lets a string_view be looked up without building a string.
template <class Map>
auto* Find(const Map& map, std::string_view name) {
    const auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}

// An existing entry is assigned in place, so a key string is built only for a new name.
template <class Map, class Value>
void Put(Map& map, std::string_view name, Value value) {
    if (auto it = map.find(name); it != map.end()) {
        it->second = std::move(value);
    } else {
        map.emplace(std::string(name), std::move(value));
    }
}

}  // namespace

Material::Material(std::string shader) : _shader(std::move(shader)) {
    _colors.emplace(kColor, Color::White);
}

// The base is built afresh and only the name is carried over. The version is not copied either: it
// starts at 1 again, so versions compare only within one material. The copied entries refer to the
// same textures.
Material::Material(const Material& other)
    : Asset(),
      _shader(other._shader),
      _colors(other._colors),
      _floats(other._floats),
      _textures(other._textures) {
    SetName(other.Name());
}

void Material::SetShader(std::string shader) {
    _shader = std::move(shader);
    ++_version;
}

// The three groups are separate maps, so one name may be in several. This also tells a stored 0
// from the 0 that GetFloat gives for a missing name.
bool Material::HasProperty(std::string_view name) const {
    return _colors.contains(name) || _floats.contains(name) || _textures.contains(name);
}

Color Material::GetColor(std::string_view name) const {
    const Color* color = Find(_colors, name);
    return color ? *color : Color::Clear;
}

void Material::SetColor(std::string_view name, const Color& color) {
    Put(_colors, name, color);
    ++_version;
}

float Material::GetFloat(std::string_view name) const {
    const float* value = Find(_floats, name);
    return value ? *value : 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
    Put(_floats, name, value);
    ++_version;
}

Texture* Material::GetTexture(std::string_view name) const {
    const Ref<Texture>* texture = Find(_textures, name);
    return texture ? texture->Get() : nullptr;
}

void Material::SetTexture(std::string_view name, Texture* texture) {
    if (texture) {
        Put(_textures, name, Ref<Texture>(texture));
    } else if (auto it = _textures.find(name); it != _textures.end()) {
        _textures.erase(it);
    }
    // The version rises even when there was no texture to remove.
    ++_version;
}

std::unique_ptr<Material> Material::Load(Engine& engine, std::string_view name) {
    const auto tree = engine.AssetFiles().LoadJson("materials", name);
    if (!tree)
        return nullptr;
    const rapidjson::Value& root = tree->Root();
    if (!root.IsObject()) {
        engine.Log().Error(tree->File() +
                           ": expected a material: {\"shader\": ..., \"colors\": {...}, "
                           "\"floats\": {...}, \"textures\": {...}}");
        return nullptr;
    }
    auto material = std::make_unique<Material>();
    JsonReadFields reader(
        root, JsonReadContext{&engine.Log(), tree->File(), std::string(name), "Material", {}});
    reader.Field("shader", material->_shader);
    // The constructor has already set the default; this covers a file that gives an empty name.
    if (material->_shader.empty())
        material->_shader = std::string(kDefaultShader);

    // The members of one property group, each read by the shared field reader so that a bad
    // value gets the usual error line; a value that failed to read keeps its NaN marker.
    const auto group = [&](const char* key, const auto& read) {
        if (!reader.BeginRecord(key))
            return;  // absent, or logged as mistyped
        // root[key] is read only after BeginRecord has accepted the key, because rapidjson's
        // operator[] needs the member to exist.
        for (const auto& property : root[key].GetObject()) {
            read(std::string_view(property.name.GetString(), property.name.GetStringLength()),
                 property.value);
        }
        reader.EndRecord();
    };
    constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();
    group("colors", [&](std::string_view property, const rapidjson::Value&) {
        Color color{kUnset, kUnset, kUnset, kUnset};
        reader.Field(property, color);
        // Only the red part is tested for the marker. A rejected "_Color" leaves the constructor's
        // white in place.
        if (!std::isnan(color.r))
            material->_colors[std::string(property)] = color;
    });
    group("floats", [&](std::string_view property, const rapidjson::Value&) {
        float value = kUnset;
        reader.Field(property, value);
        if (!std::isnan(value))
            material->_floats[std::string(property)] = value;
    });
    group("textures", [&](std::string_view property, const rapidjson::Value& value) {
        if (!value.IsString()) {
            std::string ignored;
            reader.Field(property, ignored);  // logs the mistyped entry
            return;
        }
        // The texture's own loader logs a missing or bad file.
        Ref<Texture2D> texture = engine.Loaded().Load<Texture2D>(value.GetString());
        // A texture that did not load gets no entry, so GetTexture returns nullptr for it.
        if (Texture2D* loaded = texture.Get())
            material->_textures[std::string(property)] = Ref<Texture>(loaded);
    });
    return material;
}

}  // namespace blush
