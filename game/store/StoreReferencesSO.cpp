#include "game/store/StoreReferencesSO.h"

#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"

namespace blush {

void StoreReferencesSO::StoreObject::Reflect(Fields& fields) {
    fields.Field("isNotAvailable", isNotAvailable);
    fields.Field("sprite", sprite);
    fields.Field("prefab", prefab);
}

void StoreReferencesSO::Cluster::Reflect(Fields& fields) {
    fields.Field("unlockableClusterType", unlockableClusterType);
    fields.Field("sprite", sprite);
    fields.Field("objects", objects);
}

void StoreReferencesSO::Reflect(Fields& fields) {
    fields.Field("clusters", clusters);
}

}  // namespace blush
