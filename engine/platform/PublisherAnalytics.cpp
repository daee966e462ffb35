#include "engine/platform/PublisherAnalytics.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/platform/OutsideSdkSettings.h"

namespace blush {

namespace {

struct PublisherAnalyticsState {
    std::vector<PublisherAnalytics::Call> calls;
};

}  // namespace

// The overloads without parameters pass nullopt, which keeps "no set given" distinct from a set
// that is empty.
void PublisherAnalytics::LevelStarted(std::int32_t level) { Record(Kind::LevelStarted, level, std::nullopt); }

void PublisherAnalytics::LevelStarted(std::int32_t level, const PublisherParameters& parameters) {
    Record(Kind::LevelStarted, level, parameters);
}

void PublisherAnalytics::LevelFailed(std::int32_t level) { Record(Kind::LevelFailed, level, std::nullopt); }

void PublisherAnalytics::LevelFailed(std::int32_t level, const PublisherParameters& parameters) {
    Record(Kind::LevelFailed, level, parameters);
}

void PublisherAnalytics::LevelCompleted(std::int32_t level) { Record(Kind::LevelCompleted, level, std::nullopt); }

void PublisherAnalytics::LevelCompleted(std::int32_t level, const PublisherParameters& parameters) {
    Record(Kind::LevelCompleted, level, parameters);
}

bool PublisherAnalytics::IsReady() {
    Engine& engine = Engine::Current();
    const float seconds = OutsideSdkSettings::Of(engine).publisherReadySeconds;
    // Without the sign test a setting of -1 would count as ready at once, since any elapsed time
    // is above it. With 0.5 the answer turns true when the clock reaches 0.5 s.
    return seconds >= 0.0f && engine.Clock().RealtimeSinceStartup() >= static_cast<double>(seconds);
}

const std::vector<PublisherAnalytics::Call>& PublisherAnalytics::Calls() {
    return Engine::Current().Statics<PublisherAnalyticsState>().calls;
}

void PublisherAnalytics::ClearCalls() { Engine::Current().Statics<PublisherAnalyticsState>().calls.clear(); }

const char* PublisherAnalytics::KindText(Kind kind) {
    switch (kind) {
        case Kind::LevelStarted: return "level started";
        case Kind::LevelFailed: return "level failed";
        case Kind::LevelCompleted: return "level completed";
    }
    return "level";
}

void PublisherAnalytics::Record(Kind kind, std::int32_t level, std::optional<PublisherParameters> parameters) {
    Engine& engine = Engine::Current();
    const bool ready = IsReady();
    // Appended piece by piece: g++ 12 sees a false overlap (-Wrestrict) in a chain of operator+.
    std::string line = "Publisher analytics: ";
    line += KindText(kind);
    line += ' ';
    line += std::to_string(level);
    if (parameters) {
        line += ' ';
        line += parameters->ToText();
    }
    if (!ready) line += " (not ready yet: kept)";
    engine.Log().Info(line);
    engine.Statics<PublisherAnalyticsState>().calls.push_back(
        Call{kind, level, std::move(parameters), ready, engine.Clock().FrameCount()});
}

}  // namespace blush
