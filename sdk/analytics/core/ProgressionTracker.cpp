/*
 * Reads the level from the stored settings at each call and caches nothing, so a changed setting
 * shows at once.
 */
#include "sdk/analytics/core/ProgressionTracker.h"

#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"

namespace blush {

std::int32_t ProgressionTracker::GetPlayerLevel() { return Engine::Current().Settings().GetInt(kPlayerLevelKey, 1); }

}  // namespace blush
