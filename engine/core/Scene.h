#pragma once

#include <memory>
#include <string>
#include <vector>

namespace blush {

class GameObject;

// A loaded scene: a name and the root objects it owns.
class Scene {
public:
    explicit Scene(std::string name, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    // False once the scene has been unloaded (its objects destroyed).
    bool IsLoaded() const { return _loaded; }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int RootCount() const { return static_cast<int>(_roots.size()); }

private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend class TreeBuild;

    std::string _name;
    int _buildIndex;
    bool _loaded = true;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace blush
