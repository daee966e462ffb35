#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "game/leaderboard/JumpStrengths.h"

namespace blush {

class GameObject;
class LeaderboardSO;
class LeaguesSO;
class MainPlayerLeaderboard;
class Opponent;
class Prefab;
class RectTransform;
class Routine;

// The leaderboard's list: works out the climb of a won level, fills one row per place around
// it and scrolls the list under the player's card while the card counts down to the new place.
// Rows are the children of `opponentSection` in creation order; row i + 1 stands one pitch
// above row i, so higher rows are better places.
class ScrollViewLeaderboard final : public Component {
public:
    Ref<::blush::MainPlayerLeaderboard> MainPlayerLeaderboard;
    // One row, with an Opponent and a child "OpponentInfo" holding its flag, name and number.
    Ref<Prefab> opponentTemplate;
    Ref<GameObject> opponentSection;
    Ref<RectTransform> opponentSectionRT;
    int jumpValue = 0;
    JumpStrengths jumpStrength = JumpStrengths::Default;
    int deflectedJumpValue = 0;
    int totalPlayers = 0;
    int extraPlayers = 7;
    // The most extra rows a file may give; a larger value reads as this.
    static constexpr int kMostExtraPlayers = 100;
    bool shouldJumpToOne = false;
    // One row's height plus the layout's spacing.
    float playerRectDif = 0.0f;
    Sequence scrollSequence;
    // Seconds of the scroll and the count; shortened in place for climbs of 9 places or fewer.
    float duration = 2.5f;
    // Seconds of the last two places' rise after a climb to the top.
    float firstPlaceDuration = 2.0f;

    // The league the rows are drawn for: its size and climb replace the leaderboard's own (in
    // memory only). An index outside the list is clamped into it.
    void AssignLeagueSO(LeaderboardSO& leaderboard, LeaguesSO& leagues, int leagueIndex);
    // Works out the climb (strength, a random deviation of -20% to +19%, the first showing's
    // place, the climb to the top from place 3 or better, the scroll's length), fills the card
    // and the rows, then runs `OnPlayersAssigned`. `leagues` may be null without leagues.
    void InitScrollSettings(LeaderboardSO& leaderboard, LeaguesSO* leagues, bool isLeagueActive,
                            std::function<void()> OnPlayersAssigned);
    // Measures the pitch and moves the list so the card's starting slot sits under the card.
    void InitScrollPosition();
    // Builds and plays the timeline: the card grows, the list scrolls by the climb while the
    // card counts, then the finish (or, to the top, the rise of the last two places, then
    // `OnFirstPosComplete`), then `OnComplete`. The new place is stored at once.
    void LeaderboardScroll(LeaderboardSO& leaderboard, std::function<void()> OnFirstPosComplete,
                           std::function<void()> OnComplete);
    // 1: High, -1: Low, anything else: Default.
    void SetJumpStrength(int jumpStrengthIndex);

    // Climb multiplier of a strength: 0.5, 1.0, 1.5.
    static float StrengthMultiplier(JumpStrengths strength);
    // Row `index`, or none outside the rows.
    Opponent* Row(int index) const;
    int RowCount() const { return static_cast<int>(_rows.size()); }

    // "MainPlayerLeaderboard", "opponentTemplate", "opponentSection", "opponentSectionRT",
    // "jumpStrength", "extraPlayers", "duration", "firstPlaceDuration"; method
    // "SetJumpStrength".
    void Reflect(Fields& fields) override;

private:
    void AssignPlayers(LeaderboardSO& leaderboard, const std::function<void()>& OnPlayersAssigned);
    void AssignOpponents(LeaderboardSO& leaderboard, const std::function<void()>& OnPlayersAssigned);
    // The player-list index of row `rowIndex`'s name and flag before any wrap: in the league
    // system already taken modulo the list (and made non-negative once).
    long long FindIndexToAssign(long long placementModCount, int rowIndex, long long playerCount) const;
    static long long ResetPlayerIndex(long long index, long long playerCount);
    void CheckShouldJumpToOne();
    void AdjustDuration();
    void ScrollToDestination(std::function<void()> OnComplete);
    void ScrollToFirstPlace(std::function<void()> OnComplete);
    void AdjustFirstPosition(std::function<void()> OnComplete);
    Routine SlideOpponents(int playersToSlide, std::vector<Ref<Opponent>> rows);
    void HideOpponentInfo(int rowIndex) const;

    std::vector<Ref<Opponent>> _rows;
    Ref<LeaguesSO> _leagues;
    int _leagueIndex = 0;
    bool _isLeagueActive = false;
};

}  // namespace blush
