#include "game/leaderboard/LeaderboardController.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "framework/util/Helper.h"
#include "game/flow/GameTrace.h"
#include "game/flow/PlayerPrefKeys.h"
#include "game/leaderboard/LeaderboardSO.h"
#include "game/leaderboard/LeaguesSO.h"
#include "game/leaderboard/ScrollViewLeaderboard.h"
#include "game/leaderboard/TopSectionLeaderboard.h"

namespace blush {

namespace {

constexpr float kPopUpSeconds = 0.8f;
constexpr double kScrollDelay = 0.5;

}  // namespace

void LeaderboardController::StartLeaderboardAction() {
    Ref<LeaderboardController> self = this;
    OnPlayersAssigned.Add([self] {
        if (self) self->PopUpLeaderboard();
    });
    a_FirstPlaceAction.Add([self] {
        if (self) self->FirstPlaceAction();
    });
    if (isLeaguesActive) {
        UseLeagueSystem(OnPlayersAssigned);
    } else {
        UseLeaderBoardSystem(OnPlayersAssigned);
    }
}

void LeaderboardController::UseLeagueSystem(const CallbackList<>& callback) {
    InitLeagues(callback);
}

void LeaderboardController::UseLeaderBoardSystem(const CallbackList<>& callback) {
    InitLeaderboard(callback);
}

int LeaderboardController::StoredLeague() const {
    const int stored = PlayerPrefKeys::CurrentLeague();
    const int clamped = LeaguesSo ? LeaguesSo->ClampIndex(stored) : 0;
    if (clamped != stored)
        Helper::LogWarning("CurrentLeague outside the league list", stored, "read as", clamped);
    return clamped;
}

void LeaderboardController::InitLeagues(const CallbackList<>& callback) {
    if (!LeaguesSo || LeaguesSo->leagues.empty()) {
        Helper::LogError("LeaguesSO missing or empty: the plain leaderboard is shown");
        InitLeaderboard(callback);
        return;
    }
    leagueIndex = StoredLeague();
    if (TopSectionLeaderboard) TopSectionLeaderboard->AssignTitle(*LeaguesSo, leagueIndex);
    if (LeaderboardSo && ScrollViewLeaderboard) ScrollViewLeaderboard->AssignLeagueSO(*LeaderboardSo, *LeaguesSo, leagueIndex);
    InitLeaderboard(callback);
}

void LeaderboardController::InitLeaderboard(const CallbackList<>& callback) {
    if (!LeaderboardSo || !ScrollViewLeaderboard) {
        Engine::Current().Log().Info("LeaderboardSO missing !");
        return;
    }
    const CallbackList<>* assigned = &callback;
    ScrollViewLeaderboard->InitScrollSettings(*LeaderboardSo, LeaguesSo.Get(), isLeaguesActive && static_cast<bool>(LeaguesSo),
                                              [assigned] { assigned->Invoke(); });
    ScrollViewLeaderboard->InitScrollPosition();
    StartCoroutine(StartScrollAnimation());
}

Routine LeaderboardController::StartScrollAnimation() {
    co_await WaitForSeconds{kScrollDelay};
    if (!LeaderboardSo || !ScrollViewLeaderboard) co_return;
    Ref<LeaderboardController> self = this;
    ScrollViewLeaderboard->LeaderboardScroll(
        *LeaderboardSo,
        [self] {
            if (self) self->a_FirstPlaceAction.Invoke();
        },
        [self] {
            if (!self) return;
            const int place = Engine::Current().Settings().GetInt(placementString, 0);
            TraceGameEvent("LeaderboardController.OnComplete",
                           {std::to_string(PlayerPrefKeys::CurrentLeague()), std::to_string(place)});
            self->OnComplete.Invoke();
        });
}

void LeaderboardController::PopUpLeaderboard() {
    transform().SetLocalScale(Vector3{0.0f, 0.0f, 0.0f});
    DOScale(transform(), 1.0f, kPopUpSeconds);
}

void LeaderboardController::FirstPlaceAction() {
    int newPlacement = kPlainRestartPlacement;
    if (isLeaguesActive && LeaguesSo && !LeaguesSo->leagues.empty()) {
        const int current = StoredLeague();
        const int count = static_cast<int>(LeaguesSo->leagues.size());
        const int next = current + 1 == count ? 0 : current + 1;
        PlayerPrefKeys::SetCurrentLeague(next);
        newPlacement = LeaguesSo->leagues[static_cast<std::size_t>(next)].numberOfPlayers - 2;
    }
    Engine::Current().Settings().SetInt(placementString, newPlacement);
}

void LeaderboardController::SetJumpStrength(int jumpStrengthIndex) {
    if (ScrollViewLeaderboard) ScrollViewLeaderboard->SetJumpStrength(jumpStrengthIndex);
}

void LeaderboardController::Reflect(Fields& fields) {
    fields.Field("isLeaguesActive", isLeaguesActive);
    fields.Field("TopSectionLeaderboard", TopSectionLeaderboard);
    fields.Field("ScrollViewLeaderboard", ScrollViewLeaderboard);
    fields.Field("LeaguesSo", LeaguesSo);
    fields.Field("LeaderboardSo", LeaderboardSo);
    fields.Method("SetJumpStrength", [this](const MessageArg& arg) {
        const int* index = std::get_if<int>(&arg);
        SetJumpStrength(index ? *index : 0);
    });
}

}  // namespace blush
