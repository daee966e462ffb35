#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"

namespace blush {

class Engine;
struct ReferenceTarget;

// Assets loaded by name, each loaded once and shared: every reference to "GameSettings" is the
// same live object. Data assets come from "data/<name>.json" ({"type": ..., "fields": {...}}),
// prefabs from "prefabs/<name>.json", texts from "text/<name>"; other kinds (textures) through
// loaders that their layer registers. A missing or bad asset gives an error line and none.
class Resources {
public:
    using Loader = std::function<std::unique_ptr<Asset>(std::string_view name)>;

    explicit Resources(Engine& engine);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    template <class T>
    Ref<T> Load(std::string_view name) {
        Asset* asset = Load(name, typeid(T));
        T* typed = dynamic_cast<T*>(asset);
        if (asset && !typed) WrongType(name, *asset, typeid(T));
        return Ref<T>(typed);
    }
    // The asset of that type (or of a type derived from it, for data assets) and name.
    Asset* Load(std::string_view name, const std::type_info& type);

    // The asset a reference field names: of the field's type, or nullptr with `error` saying
    // why.
    Asset* LoadReference(std::string_view name, const ReferenceTarget& target, std::string& error);

    // Loads assets of exactly `type` through `loader` (null result: the loader logged why).
    void RegisterLoader(const std::type_info& type, Loader loader);
    // Asking for `base` (a base class, such as any texture) loads and shares the `loadedAs` asset
    // of that name.
    void RegisterAlias(const std::type_info& base, const std::type_info& loadedAs);

    // Drops every loaded asset: handles to them compare equal to none afterwards.
    void UnloadAll();

private:
    void WrongType(std::string_view name, const Asset& asset, const std::type_info& type);
    Asset* LoadData(std::string_view name);
    Asset* Keep(const std::type_info& kind, std::string_view name, std::unique_ptr<Asset> asset);

    Engine& _engine;
    std::map<std::type_index, Loader> _loaders;
    std::map<std::type_index, const std::type_info*> _aliases;
    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Asset>, std::less<>> _loaded;
    std::set<std::string> _loading;
};

}  // namespace blush
