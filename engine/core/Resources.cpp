#include "engine/core/Resources.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Printable.h"
#include "engine/core/Reflection.h"
#include "engine/core/TypeName.h"

namespace blush {

Resources::Resources(Engine& engine) : _engine(engine) {}

Resources::~Resources() = default;

void Resources::RegisterLoader(const std::type_info& type, Loader loader) {
    _loaders[std::type_index(type)] = std::move(loader);
}

Asset* Resources::LoadReference(std::string_view name, const ReferenceTarget& target, std::string& error) {
    Asset* found = Load(name, *target.type);
    // Load can return a data asset of another type than the one asked for, because data assets
    // share one cache kind, so the type is checked here.
    if (!found || (target.accepts && !target.accepts(found))) {
        error = "no " + TypeName(*target.type) + " named \"" + std::string(name) + "\"";
        return nullptr;
    }
    return found;
}

void Resources::RegisterAlias(const std::type_info& base, const std::type_info& loadedAs) {
    // Only the address is stored, which is enough because type_info objects from typeid live until
    // the program ends.
    _aliases[std::type_index(base)] = &loadedAs;
}

// Destroys the assets, so raw pointers from Load dangle afterwards, while Ref handles compare
// equal to none.
void Resources::UnloadAll() { _loaded.clear(); }

void Resources::WrongType(std::string_view name, const Asset& asset, const std::type_info& type) {
    _engine.Log().Error("The asset \"" + PrintableText(name) + "\" is a " + TypeName(typeid(asset)) + ", not a " +
                        TypeName(type));
}

Asset* Resources::Keep(const std::type_info& kind, std::string_view name, std::unique_ptr<Asset> asset) {
    // A failed load is not cached, so the next request tries again.
    if (!asset) return nullptr;
    asset->SetName(std::string(name));
    // Taken before the move, which empties the unique_ptr.
    Asset* raw = asset.get();
    _loaded[{std::type_index(kind), std::string(name)}] = std::move(asset);
    return raw;
}

Asset* Resources::Load(std::string_view name, const std::type_info& asked) {
    const auto alias = _aliases.find(std::type_index(asked));
    const std::type_info& type = alias == _aliases.end() ? asked : *alias->second;
    const bool isData = type == typeid(DataAsset) || _engine.Types().FindDataAsset(type) != nullptr;
    const std::type_info& kind = isData ? typeid(DataAsset) : type;
    if (auto it = _loaded.find(std::pair{std::type_index(kind), std::string(name)}); it != _loaded.end()) {
        return it->second.get();
    }
    if (isData) {
        // Data assets may name each other; a loop would never end.
        if (!_loading.insert(std::string(name)).second) {
            _engine.Log().Error("The data asset \"" + PrintableText(name) + "\" refers back to itself");
            return nullptr;
        }
        Asset* asset = LoadData(name);
        _loading.erase(std::string(name));
        return asset;
    }
    if (type == typeid(Prefab)) {
        auto tree = _engine.AssetFiles().LoadJson("prefabs", name);
        if (!tree) return nullptr;
        if (!tree->Root().IsObject()) {
            _engine.Log().Error(tree->File() + ": expected a prefab: one object entry");
            return nullptr;
        }
        return Keep(kind, name, std::make_unique<Prefab>(std::move(tree)));
    }
    if (type == typeid(TextAsset)) {
        auto text = _engine.AssetFiles().LoadText("text", name, "");
        if (!text) return nullptr;
        return Keep(kind, name, std::make_unique<TextAsset>(std::move(*text)));
    }
    if (auto loader = _loaders.find(std::type_index(type)); loader != _loaders.end()) {
        if (!Assets::IsValidName(name)) {
            _engine.Log().Error("Refused the asset name \"" + PrintableText(name) + "\"");
            return nullptr;
        }
        return Keep(kind, name, loader->second(name));
    }
    _engine.Log().Error("No loader for assets of type " + TypeName(type) + " (asked for \"" + PrintableText(name) + "\")");
    return nullptr;
}

Asset* Resources::LoadData(std::string_view name) {
    auto tree = _engine.AssetFiles().LoadJson("data", name);
    if (!tree) return nullptr;
    const rapidjson::Value& root = tree->Root();
    const rapidjson::Value* typeMember = JsonMember(root, "type");
    if (!typeMember || !typeMember->IsString()) {
        _engine.Log().Error(tree->File() + ": expected a data asset: {\"type\": ..., \"fields\": {...}}");
        return nullptr;
    }
    const std::string typeName = typeMember->GetString();
    const DataAssetType* registered = _engine.Types().FindDataAsset(typeName);
    if (!registered) {
        _engine.Log().Error(PrintableText(tree->File() + ": unknown data asset type \"" + typeName + "\""));
        return nullptr;
    }
    std::unique_ptr<DataAsset> asset = registered->create();
    if (const auto fields = root.FindMember("fields"); fields != root.MemberEnd()) {
        if (fields->value.IsObject()) {
            JsonReadContext context{&_engine.Log(), tree->File(), std::string(name), typeName,
                                    [this](const rapidjson::Value& value, const ReferenceTarget& target,
                                           std::string& error) -> Object* {
                                        if (!target.isAsset || !value.IsString()) {
                                            error = "a data asset can refer only to other assets, by name";
                                            return nullptr;
                                        }
                                        return LoadReference(value.GetString(), target, error);
                                    }};
            JsonReadFields reader(fields->value, std::move(context));
            _engine.Guard([&] { asset->Reflect(reader); }, "reading a data asset");
        } else {
            _engine.Log().Error(tree->File() + ": fields: expected an object");
        }
    }
    return Keep(typeid(DataAsset), name, std::move(asset));
}

}  // namespace blush
