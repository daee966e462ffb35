/*
 * Keeps component and data-asset descriptions and finds them by file name or by C++ type. Each Add
 * stores the description in an owning vector and points two maps at it; the Find methods only read
 * those maps, so a type must be registered before it is looked up.
 */
#include "engine/core/TypeRegistry.h"

namespace blush {

void TypeRegistry::Add(ComponentType type) {
    // A heap allocation of its own keeps the address stable when the vector grows.
    auto owned = std::make_unique<ComponentType>(std::move(type));
    // A repeated name or type redirects its map entry to the newer description. The older one
    // stays owned, so pointers already handed out remain valid.
    _componentsByName[owned->name] = owned.get();
    _componentsByType.insert_or_assign(owned->type, owned.get());
    _components.push_back(std::move(owned));
}

void TypeRegistry::Add(DataAssetType type) {
    auto owned = std::make_unique<DataAssetType>(std::move(type));
    _assetsByName[owned->name] = owned.get();
    _assetsByType.insert_or_assign(owned->type, owned.get());
    _assets.push_back(std::move(owned));
}

const ComponentType* TypeRegistry::FindComponent(std::string_view name) const {
    auto it = _componentsByName.find(std::string(name));
    return it == _componentsByName.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::FindComponent(const std::type_info& type) const {
    auto it = _componentsByType.find(std::type_index(type));
    return it == _componentsByType.end() ? nullptr : it->second;
}

const DataAssetType* TypeRegistry::FindDataAsset(std::string_view name) const {
    auto it = _assetsByName.find(std::string(name));
    return it == _assetsByName.end() ? nullptr : it->second;
}

const DataAssetType* TypeRegistry::FindDataAsset(const std::type_info& type) const {
    auto it = _assetsByType.find(std::type_index(type));
    return it == _assetsByType.end() ? nullptr : it->second;
}

}  // namespace blush
