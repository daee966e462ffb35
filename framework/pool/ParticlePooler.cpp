#include "framework/pool/ParticlePooler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "framework/pool/PoolPlacement.h"

namespace blush {

void ParticlePooler::Pool::Reflect(Fields& fields) {
    fields.Field("Tag", Tag);
    fields.Field("Template", Template);
    fields.Field("TemplateObject", TemplateObject);
    fields.Count("Size", Size, {0, kMostPoolCopies});
    fields.Field("AutoDeactivate", AutoDeactivate);
}

void ParticlePooler::Reflect(Fields& fields) { fields.Field("Pools", Pools); }

void ParticlePooler::Awake() {
    for (const Pool& pool : Pools) {
        AddToPool(pool.Tag, PoolTemplate(pool.Template, pool.TemplateObject.Get()), pool.Size, pool.AutoDeactivate);
    }
}

// The result points into _pools and becomes invalid once a registration makes the vector
// reallocate.
ParticlePooler::Entry* ParticlePooler::Find(std::string_view poolTag) {
    const auto found = std::find_if(_pools.begin(), _pools.end(), [&](const Entry& entry) { return entry.tag == poolTag; });
    return found == _pools.end() ? nullptr : &*found;
}

void ParticlePooler::AddToPool(const std::string& poolTag, const PoolTemplate& original, int count,
                               bool autoDeactivate) {
    Logger& log = Engine::Current().Log();
    if (Find(poolTag)) {
        log.Warning(gameObject().Name() + ": \"" + poolTag + "\" Tag has already exists! Skipped.", this);
        return;
    }
    count = CappedPoolCount(count, *this, poolTag);
    Entry entry{poolTag, {}, autoDeactivate};
    if (!original.IsSet() && count > 0) {
        log.Error(gameObject().Name() + ": the pool \"" + poolTag + "\" has no template; it hands out nothing", this);
    }
    for (int i = 0; i < count && original.IsSet(); ++i) {
        GameObject* copy = original.MakeInactiveCopy(transform());
        if (!copy) break;
        auto* particle = copy->GetComponent<ParticleSystem>();
        if (!particle) {
            log.Error(gameObject().Name() + ": the template of the pool \"" + poolTag +
                          "\" has no ParticleSystem on its root; it hands out nothing",
                      this);
            Engine::Current().Destroy(copy);
            entry.queue.clear();
            break;
        }
        entry.queue.emplace_back(particle);
    }
    _pools.push_back(std::move(entry));
}

ParticleSystem* ParticlePooler::SpawnFromPool(std::string_view poolTag) {
    Logger& log = Engine::Current().Log();
    Entry* entry = Find(poolTag);
    if (!entry) {
        std::string line = "\"";
        line += poolTag;
        line += "\" tag doesn't exist!";
        log.Info(line);
        return nullptr;
    }
    while (!entry->queue.empty()) {
        Ref<ParticleSystem> particle = std::move(entry->queue.front());
        entry->queue.pop_front();
        if (!particle) {
            log.Warning(gameObject().Name() + ": a copy of the pool \"" + entry->tag +
                            "\" was destroyed; the pool has one fewer",
                        this);
            continue;
        }
        const bool autoDeactivate = entry->autoDeactivate;
        // Back in the ring before activation: hooks that run then may register pools, which
        // moves the entries.
        entry->queue.push_back(particle);
        particle->gameObject().SetActive(true);
        if (!particle) return nullptr;  // destroyed by a hook of the copy
        particle->Play();
        if (autoDeactivate && !particle->main().loop) StartCoroutine(Deactivate(particle));
        return particle.Get();
    }
    log.Warning(gameObject().Name() + ": the pool \"" + std::string(poolTag) + "\" has no copies", this);
    return nullptr;
}

// The system is already playing when it is moved, since SpawnFromPool calls Play before it
// returns.
ParticleSystem* ParticlePooler::Spawn(std::string_view poolTag, const Vector3& position) {
    ParticleSystem* particle = SpawnFromPool(poolTag);
    if (particle) PoolPlacement::At(particle->transform(), position);
    return particle;
}

ParticleSystem* ParticlePooler::Spawn(std::string_view poolTag, const Vector3& position, const Quaternion& rotation) {
    ParticleSystem* particle = SpawnFromPool(poolTag);
    if (particle) PoolPlacement::At(particle->transform(), position, rotation);
    return particle;
}

ParticleSystem* ParticlePooler::Spawn(std::string_view poolTag, Transform* parent) {
    ParticleSystem* particle = SpawnFromPool(poolTag);
    if (particle) PoolPlacement::Under(particle->transform(), parent);
    return particle;
}

ParticleSystem* ParticlePooler::Spawn(std::string_view poolTag, const Vector3& position, Transform* parent) {
    ParticleSystem* particle = SpawnFromPool(poolTag);
    if (particle) PoolPlacement::AtUnder(particle->transform(), position, parent);
    return particle;
}

ParticleSystem* ParticlePooler::Spawn(std::string_view poolTag, const Vector3& position, const Quaternion& rotation,
                                      Transform* parent) {
    ParticleSystem* particle = SpawnFromPool(poolTag);
    if (particle) PoolPlacement::AtUnder(particle->transform(), position, rotation, parent);
    return particle;
}

// The reference is taken by value so that it lives in the coroutine's own frame across the waits;
// a reference parameter could outlive what it refers to.
Routine ParticlePooler::Deactivate(Ref<ParticleSystem> particle) {
    float delay = 0.5f;
    // A system that is not playing at this test ends the routine without its object being switched
    // off here.
    while (particle && particle->isPlaying()) {
        co_await WaitForSecondsRealtime{delay};
        // Tested again because the copy may have been destroyed during the wait. Once the system
        // has stopped, the loop condition fails and the routine ends.
        if (particle && particle->isStopped()) particle->gameObject().SetActive(false);
        // Each wait is two to the power of the last, so checks thin out quickly. A 3 s effect is
        // switched off at the check at about 4.58 s; one of 11 s just misses the check at 10.9 s
        // and waits some 81 s for the next.
        delay = std::pow(2.0f, delay);
    }
}

}  // namespace blush
