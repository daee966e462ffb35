#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "framework/Singleton.h"
#include "framework/pool/PoolTemplate.h"

namespace blush {

class Transform;

// Hands out pre-made copies of object templates: each pool is a fixed ring of copies under a
// tag. Spawning takes the oldest copy, activates it and puts it back at the end of the ring,
// so a pool never grows and reuses its oldest copy (active or not) once all are out. A copy is
// given back by deactivating it. All copies are children of the pooler's object, made inactive
// when the pool is registered; nothing is made or destroyed while spawning.
class ObjectPooler final : public Singleton<ObjectPooler> {
public:
    struct Pool {
        std::string Tag;
        Ref<Prefab> Template;            // a prefab by name
        Ref<GameObject> TemplateObject;  // or an object of the scene, when no prefab is named
        std::int32_t Size = 0;
        void Reflect(Fields& fields);
    };

    struct Entry {
        std::string tag;
        std::deque<Ref<GameObject>> queue;
    };

    // The pools built when the service is created, in list order.
    std::vector<Pool> Pools;

    // The registered pools in registration order.
    const std::vector<Entry>& PoolDictionary() const { return _pools; }

    // Registers `count` copies of `original` under `poolTag`. A tag already registered is
    // refused with the warning `<object>: "<tag>" Tag has already exists! Skipped.`; the first
    // pool stays. A missing template registers an empty pool (with an error line).
    void AddToPool(const std::string& poolTag, const PoolTemplate& original, int count);

    // The next copy of the pool, activated; nullptr for an unknown tag or a pool without copies.
    GameObject* SpawnFromPool(std::string_view poolTag);
    GameObject* Spawn(std::string_view poolTag, const Vector3& position);
    GameObject* Spawn(std::string_view poolTag, const Vector3& position, const Quaternion& rotation);
    // Under `parent` at its origin, facing its forward.
    GameObject* Spawn(std::string_view poolTag, Transform* parent);
    // At `position` facing `parent`'s forward, then under `parent`.
    GameObject* Spawn(std::string_view poolTag, const Vector3& position, Transform* parent);
    GameObject* Spawn(std::string_view poolTag, const Vector3& position, const Quaternion& rotation,
                      Transform* parent);

    void Awake() override;
    // "Pools": [{"Tag", "Template", "TemplateObject", "Size"}].
    void Reflect(Fields& fields) override;

private:
    Entry* Find(std::string_view poolTag);

    std::vector<Entry> _pools;
};

}  // namespace blush
