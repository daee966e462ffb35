#include "framework/pool/ObjectPooler.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "framework/pool/PoolPlacement.h"

namespace blush {

void ObjectPooler::Pool::Reflect(Fields& fields) {
    fields.Field("Tag", Tag);
    fields.Field("Template", Template);
    fields.Field("TemplateObject", TemplateObject);
    fields.Count("Size", Size, {0, kMostPoolCopies});
}

void ObjectPooler::Reflect(Fields& fields) { fields.Field("Pools", Pools); }

void ObjectPooler::Awake() {
    // If two items share a tag, the first one gets the pool and the later one is skipped with a
    // warning.
    for (const Pool& pool : Pools) AddToPool(pool.Tag, PoolTemplate(pool.Template, pool.TemplateObject.Get()), pool.Size);
}

// A linear scan for an exact tag match. The pointer leads into the _pools vector, so it must not
// be used after anything that may register a pool.
ObjectPooler::Entry* ObjectPooler::Find(std::string_view poolTag) {
    const auto found = std::find_if(_pools.begin(), _pools.end(), [&](const Entry& entry) { return entry.tag == poolTag; });
    return found == _pools.end() ? nullptr : &*found;
}

void ObjectPooler::AddToPool(const std::string& poolTag, const PoolTemplate& original, int count) {
    Logger& log = Engine::Current().Log();
    if (Find(poolTag)) {
        log.Warning(gameObject().Name() + ": \"" + poolTag + "\" Tag has already exists! Skipped.", this);
        return;
    }
    count = CappedPoolCount(count, *this, poolTag);
    Entry entry{poolTag, {}};
    if (!original.IsSet() && count > 0) {
        log.Error(gameObject().Name() + ": the pool \"" + poolTag + "\" has no template; it hands out nothing", this);
    } else {
        for (int i = 0; i < count; ++i) {
            GameObject* copy = original.MakeInactiveCopy(transform());
            if (!copy) break;
            entry.queue.emplace_back(copy);
        }
    }
    _pools.push_back(std::move(entry));
}

// With the ring A, B, C the first call returns A and leaves B, C, A; the fourth returns A again,
// even if it is still active.
GameObject* ObjectPooler::SpawnFromPool(std::string_view poolTag) {
    Entry* entry = Find(poolTag);
    if (!entry) return nullptr;
    while (!entry->queue.empty()) {
        Ref<GameObject> copy = std::move(entry->queue.front());
        entry->queue.pop_front();
        // A destroyed copy has already been popped and is not put back, so each pass either
        // returns or shortens the ring, and the loop ends.
        if (!copy) {
            Engine::Current().Log().Warning(
                gameObject().Name() + ": a copy of the pool \"" + entry->tag + "\" was destroyed; the pool has one fewer", this);
            continue;
        }
        // The plain pointer is taken first because the reference is moved into the ring below.
        GameObject* spawned = copy.Get();
        // Back in the ring before activation: hooks that run then may register pools, which
        // moves the entries.
        entry->queue.push_back(std::move(copy));
        spawned->SetActive(true);
        // A hook of the copy may have destroyed it; then it counts as none.
        return spawned->IsDestroyed() ? nullptr : spawned;
    }
    return nullptr;
}

// Placement comes after activation, so hooks that run on activation still see the copy's previous
// position.
GameObject* ObjectPooler::Spawn(std::string_view poolTag, const Vector3& position) {
    GameObject* copy = SpawnFromPool(poolTag);
    if (copy) PoolPlacement::At(copy->transform(), position);
    return copy;
}

// Neither overload without a parent touches the hierarchy: a copy that an earlier spawn put under
// some parent stays there.
GameObject* ObjectPooler::Spawn(std::string_view poolTag, const Vector3& position, const Quaternion& rotation) {
    GameObject* copy = SpawnFromPool(poolTag);
    if (copy) PoolPlacement::At(copy->transform(), position, rotation);
    return copy;
}

GameObject* ObjectPooler::Spawn(std::string_view poolTag, Transform* parent) {
    GameObject* copy = SpawnFromPool(poolTag);
    if (copy) PoolPlacement::Under(copy->transform(), parent);
    return copy;
}

GameObject* ObjectPooler::Spawn(std::string_view poolTag, const Vector3& position, Transform* parent) {
    GameObject* copy = SpawnFromPool(poolTag);
    if (copy) PoolPlacement::AtUnder(copy->transform(), position, parent);
    return copy;
}

GameObject* ObjectPooler::Spawn(std::string_view poolTag, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    GameObject* copy = SpawnFromPool(poolTag);
    if (copy) PoolPlacement::AtUnder(copy->transform(), position, rotation, parent);
    return copy;
}

}  // namespace blush
