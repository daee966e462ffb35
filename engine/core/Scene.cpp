/*
 * Lists a scene's root objects not marked destroyed, as borrowed pointers; the destructor sits
 * here because unique_ptr needs GameObject's complete type.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace blush {

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(_roots.size());
    for (const auto& root : _roots) {
        if (!root->IsDestroyed()) roots.push_back(root.get());
    }
    return roots;
}

}  // namespace blush
