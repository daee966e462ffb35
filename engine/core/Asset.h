#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace blush {

class Fields;
class JsonTree;

// Something loaded by name from the assets folder and shared by everything that names it.
class Asset : public Object {
public:
    const std::string& Name() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

protected:
    Asset() = default;

private:
    std::string _name;
};

// A designer-set data object: a registered type whose fields come from "data/<Name>.json".
class DataAsset : public Asset {
public:
    virtual void Reflect(Fields& /*fields*/) {}
};

// A template of an object tree, from "prefabs/<Name>.json", cloned by Instantiate.
class Prefab final : public Asset {
public:
    explicit Prefab(std::shared_ptr<const JsonTree> tree) : _tree(std::move(tree)) {}
    const JsonTree& Tree() const { return *_tree; }

private:
    std::shared_ptr<const JsonTree> _tree;
};

// The text of a file under "text/", as it is.
class TextAsset final : public Asset {
public:
    explicit TextAsset(std::string text) : _text(std::move(text)) {}
    const std::string& Text() const { return _text; }

private:
    std::string _text;
};

}  // namespace blush
