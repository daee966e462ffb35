#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/events/CallbackList.h"

namespace blush {

class LeaderboardSO;
class LeaguesSO;
class Routine;
class ScrollViewLeaderboard;
class TopSectionLeaderboard;

// The leaderboard panel: picks the league system or the plain board, fills the list, pops the
// panel in, starts the climb half a second later and, when the player reached the top, starts
// the next cycle (the next league's bottom, or place 1000 on the plain board).
class LeaderboardController final : public Component {
public:
    static constexpr const char* placementString = "playerPlacement";
    static constexpr int kPlainRestartPlacement = 1000;

    bool isLeaguesActive = true;
    Ref<::blush::TopSectionLeaderboard> TopSectionLeaderboard;
    Ref<::blush::ScrollViewLeaderboard> ScrollViewLeaderboard;
    Ref<LeaguesSO> LeaguesSo;
    Ref<LeaderboardSO> LeaderboardSo;
    // Runs when the player reached place 1, before OnComplete.
    CallbackList<> a_FirstPlaceAction;
    // The league shown (the stored "CurrentLeague", clamped into the list).
    int leagueIndex = 0;
    // Runs when the whole animation has finished.
    CallbackList<> OnComplete;
    // Runs when every row is filled.
    CallbackList<> OnPlayersAssigned;

    // Wires the panel's pop-in and the first-place reset, then runs the league or plain set-up.
    void StartLeaderboardAction();
    void UseLeagueSystem(const CallbackList<>& callback);
    void UseLeaderBoardSystem(const CallbackList<>& callback);
    // Scales the panel in from 0 over 0.8 s.
    void PopUpLeaderboard();
    // The first-place reset: leagues advance (after the last, back to the first) and the place
    // becomes the new league's size - 2; the plain board restarts at place 1000.
    void FirstPlaceAction();
    void SetJumpStrength(int jumpStrengthIndex);

    // "isLeaguesActive", "TopSectionLeaderboard", "ScrollViewLeaderboard", "LeaguesSo",
    // "LeaderboardSo"; method "SetJumpStrength".
    void Reflect(Fields& fields) override;

private:
    void InitLeagues(const CallbackList<>& callback);
    void InitLeaderboard(const CallbackList<>& callback);
    Routine StartScrollAnimation();
    // The stored league, clamped into the list (logged when it was outside).
    int StoredLeague() const;
};

}  // namespace blush
