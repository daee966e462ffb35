#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"

namespace blush {

// A component type that scene files can name.
struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    std::uint32_t hooks;
};

// A data-asset type that data files can name.
struct DataAssetType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<DataAsset>()> create;
};

// The component and data-asset types of a run, by the names that files use. Each layer has a
// function that registers its own types; the host calls them before loading anything.
class TypeRegistry {
public:
    template <class T>
    void RegisterComponent(std::string name) {
        static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>);
        Add(ComponentType{std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); },
                          HooksOf<T>()});
    }

    template <class T>
    void RegisterDataAsset(std::string name) {
        static_assert(std::is_base_of_v<DataAsset, T> && std::is_default_constructible_v<T>);
        Add(DataAssetType{std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); }});
    }

    // nullptr when no type has that name (or was registered for that C++ type).
    const ComponentType* FindComponent(std::string_view name) const;
    const ComponentType* FindComponent(const std::type_info& type) const;
    const DataAssetType* FindDataAsset(std::string_view name) const;
    const DataAssetType* FindDataAsset(const std::type_info& type) const;

private:
    void Add(ComponentType type);
    void Add(DataAssetType type);

    std::vector<std::unique_ptr<ComponentType>> _components;
    std::vector<std::unique_ptr<DataAssetType>> _assets;
    std::unordered_map<std::string, const ComponentType*> _componentsByName;
    std::unordered_map<std::type_index, const ComponentType*> _componentsByType;
    std::unordered_map<std::string, const DataAssetType*> _assetsByName;
    std::unordered_map<std::type_index, const DataAssetType*> _assetsByType;
};

}  // namespace blush
