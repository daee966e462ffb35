#include "framework/analytics/StudioAnalytics.h"

#include <utility>

#include "engine/core/Engine.h"

namespace blush {

namespace {

struct StudioAnalyticsState {
    std::unique_ptr<StudioAnalytics> client;
};

}  // namespace

StudioAnalytics* StudioAnalytics::Current() { return Engine::Current().Statics<StudioAnalyticsState>().client.get(); }

void StudioAnalytics::Install(std::unique_ptr<StudioAnalytics> client) {
    Engine::Current().Statics<StudioAnalyticsState>().client = std::move(client);
}

}  // namespace blush
