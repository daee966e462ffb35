#include "game/flow/AnalyticsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/platform/PublisherAnalytics.h"
#include "engine/platform/PublisherParameters.h"
#include "engine/platform/SocialSdk.h"
#include "framework/analytics/StudioAnalytics.h"
#include "game/flow/GameManager.h"

namespace blush {

namespace {

PublisherParameters Score(int score) {
    PublisherParameters parameters;
    parameters.SetInt("score", score);
    return parameters;
}

// The studio's own client gets the report after the publisher client, without a level number:
// it keeps its own player level.
void ToStudio(StudioLevelEvent event, std::optional<int> score) {
    if (StudioAnalytics* studio = StudioAnalytics::Current()) studio->Level(event, score);
}

bool StudioReady() {
    const StudioAnalytics* studio = StudioAnalytics::Current();
    return !studio || studio->IsInit();
}

}  // namespace

void AnalyticsManager::LogLevelStartEvent(int level) {
    PublisherAnalytics::LevelStarted(level);
    ToStudio(StudioLevelEvent::Start, std::nullopt);
}

void AnalyticsManager::LogLevelFailEvent(int level, std::optional<int> score) {
    if (score) {
        PublisherAnalytics::LevelFailed(level, Score(*score));
    } else {
        PublisherAnalytics::LevelFailed(level);
    }
    ToStudio(StudioLevelEvent::Fail, score);
}

void AnalyticsManager::LogLevelCompleteEvent(int level, std::optional<int> score) {
    if (score) {
        PublisherAnalytics::LevelCompleted(level, Score(*score));
    } else {
        PublisherAnalytics::LevelCompleted(level);
    }
    ToStudio(StudioLevelEvent::Complete, score);
}

void AnalyticsManager::Awake() {
    if (SocialSdk::IsInitialized()) {
        SocialSdk::ActivateApp();
    } else {
        SocialSdk::Init([] {
            if (SocialSdk::IsInitialized()) {
                SocialSdk::ActivateApp();
            } else {
                Engine::Current().Log().Info("Failed to initialize the social-network SDK");
            }
        });
    }
    Engine::Current().DontDestroyOnLoad(gameObject());
}

void AnalyticsManager::Start() {
    StartCoroutine(LoadLevelScene());
}

Routine AnalyticsManager::LoadLevelScene() {
    Engine& engine = Engine::Current();
    float timer = kMinimumWait;
    float timeout = kTimeout;
    while (!PublisherAnalytics::IsReady()) {
        const float delta = engine.Clock().DeltaTime();
        timeout -= delta;
        timer -= delta;
        if (timeout < 0.0f) break;
        co_await NextFrame{};
    }
    // The same two values: one time-out for both clients.
    while (!StudioReady()) {
        const float delta = engine.Clock().DeltaTime();
        timeout -= delta;
        timer -= delta;
        if (timeout < 0.0f) break;
        co_await NextFrame{};
    }
    while (timer > 0.0f) {
        timer -= engine.Clock().DeltaTime();
        co_await NextFrame{};
    }
    co_await NextFrame{};
    GameManager::Instance()->LoadCurrentLevelScene(false);
}

}  // namespace blush
