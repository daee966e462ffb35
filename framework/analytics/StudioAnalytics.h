#pragma once

#include <memory>
#include <optional>

namespace blush {

class Engine;

// The level reports the game's analytics facade hands to the studio's own analytics client.
enum class StudioLevelEvent { Start = 1, Fail = 2, Complete = 3 };

// Where the game's analytics facade reaches the studio's own analytics client, without the game
// depending on it: the client registers an implementation for the engine's run (Install), the
// facade asks Current(). With none registered there is nothing to wait for or report to.
class StudioAnalytics {
public:
    virtual ~StudioAnalytics() = default;

    // Whether the client has finished starting up.
    virtual bool IsInit() const = 0;
    // A level start, failure or completion, with the score when there is one.
    virtual void Level(StudioLevelEvent event, std::optional<int> score) = 0;

    // The client of the current engine's run; nullptr when none is installed.
    static StudioAnalytics* Current();
    // Installs the current engine's client, replacing one installed before.
    static void Install(std::unique_ptr<StudioAnalytics> client);
};

}  // namespace blush
