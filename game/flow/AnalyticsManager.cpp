/*
 * Passes level results to PublisherAnalytics and takes the game from its first scene into a level.
 * Awake brings up the social SDK and keeps the object alive across scene loads; Start then runs a
 * routine that waits for analytics and asks GameManager for the current level. That routine does
 * not wait for the social SDK.
 */
#include "game/flow/AnalyticsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/platform/PublisherAnalytics.h"
#include "engine/platform/PublisherParameters.h"
#include "engine/platform/SocialSdk.h"
#include "game/flow/GameManager.h"

namespace blush {

namespace {

PublisherParameters Score(int score) {
    PublisherParameters parameters;
    parameters.SetInt("score", score);
    return parameters;
}

}  // namespace

void AnalyticsManager::LogLevelStartEvent(int level) {
    PublisherAnalytics::LevelStarted(level);
}

void AnalyticsManager::LogLevelFailEvent(int level, std::optional<int> score) {
    // Testing the optional rather than its value means that a score of 0 is still reported as a
    // score.
    if (score) {
        PublisherAnalytics::LevelFailed(level, Score(*score));
    } else {
        PublisherAnalytics::LevelFailed(level);
    }
}

void AnalyticsManager::LogLevelCompleteEvent(int level, std::optional<int> score) {
    if (score) {
        PublisherAnalytics::LevelCompleted(level, Score(*score));
    } else {
        PublisherAnalytics::LevelCompleted(level);
    }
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
    // Both timers run down together, so waiting for analytics counts towards the minimum: if they
    // are ready after 1.5 s, the second loop waits about 0.5 s more.
    while (!PublisherAnalytics::IsReady()) {
        const float delta = engine.Clock().DeltaTime();
        timeout -= delta;
        timer -= delta;
        // Running out of time only leaves the loop; the level is still loaded without analytics
        // being ready.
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
