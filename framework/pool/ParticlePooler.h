#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/particles/ParticleSystem.h"
#include "framework/Singleton.h"
#include "framework/pool/PoolTemplate.h"

namespace blush {

class Transform;

// The object pool for particle effects: rings of copies under tags, as ObjectPooler, handing
// out the particle system on each copy's root. Spawning activates the copy and plays it; a pool
// with AutoDeactivate switches a handed-out non-looping copy off once its effect has stopped,
// checked after 0.5, 2^0.5, 2^(2^0.5), ... seconds of real time (about 0.5, 1.91, 4.58 and
// 10.9 s after the spawn).
class ParticlePooler final : public Singleton<ParticlePooler> {
public:
    struct Pool {
        std::string Tag;
        Ref<Prefab> Template;            // a prefab by name
        Ref<GameObject> TemplateObject;  // or an object of the scene, when no prefab is named
        std::int32_t Size = 0;
        bool AutoDeactivate = false;
        void Reflect(Fields& fields);
    };

    // A registered pool; it keeps its own AutoDeactivate.
    struct Entry {
        std::string tag;
        std::deque<Ref<ParticleSystem>> queue;
        bool autoDeactivate = false;
    };

    // The pools built when the service is created, in list order.
    std::vector<Pool> Pools;

    // The registered pools in registration order.
    const std::vector<Entry>& PoolDictionary() const { return _pools; }

    // Registers `count` copies of `original` under `poolTag`; the template's root must carry a
    // ParticleSystem (otherwise an error line and an empty pool). A tag already registered is
    // refused with the warning `<object>: "<tag>" Tag has already exists! Skipped.`.
    void AddToPool(const std::string& poolTag, const PoolTemplate& original, int count, bool autoDeactivate = false);

    // The next copy's particle system, its object activated and playing; an unknown tag logs
    // `"<tag>" tag doesn't exist!` and gives nullptr, as does a pool without copies.
    ParticleSystem* SpawnFromPool(std::string_view poolTag);
    ParticleSystem* Spawn(std::string_view poolTag, const Vector3& position);
    ParticleSystem* Spawn(std::string_view poolTag, const Vector3& position, const Quaternion& rotation);
    ParticleSystem* Spawn(std::string_view poolTag, Transform* parent);
    ParticleSystem* Spawn(std::string_view poolTag, const Vector3& position, Transform* parent);
    ParticleSystem* Spawn(std::string_view poolTag, const Vector3& position, const Quaternion& rotation,
                          Transform* parent);

    // Switches the particle's object off at the first check (real time) at which it has stopped;
    // ends when it no longer plays.
    Routine Deactivate(Ref<ParticleSystem> particle);

    void Awake() override;
    // "Pools": [{"Tag", "Template", "TemplateObject", "Size", "AutoDeactivate"}].
    void Reflect(Fields& fields) override;

private:
    Entry* Find(std::string_view poolTag);

    std::vector<Entry> _pools;
};

}  // namespace blush
