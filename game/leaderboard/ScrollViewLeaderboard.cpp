#include "game/leaderboard/ScrollViewLeaderboard.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/leaderboard/LeaderboardSO.h"
#include "game/leaderboard/LeaguesSO.h"
#include "game/leaderboard/MainPlayerLeaderboard.h"
#include "game/leaderboard/Opponent.h"

namespace blush {

namespace {

constexpr float kAfterGrowth = 0.3f;
constexpr int kTopPlaces = 3;
constexpr int kTopRise = 2;

int ClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// `index` brought into [0, count) by whole multiples of count.
long long Wrap(long long index, long long count) {
    const long long wrapped = index % count;
    return wrapped < 0 ? wrapped + count : wrapped;
}

}  // namespace

float ScrollViewLeaderboard::StrengthMultiplier(JumpStrengths strength) {
    switch (strength) {
        case JumpStrengths::Low: return 0.5f;
        case JumpStrengths::High: return 1.5f;
        case JumpStrengths::Default: break;
    }
    return 1.0f;
}

void ScrollViewLeaderboard::SetJumpStrength(int jumpStrengthIndex) {
    jumpStrength = jumpStrengthIndex == 1    ? JumpStrengths::High
                   : jumpStrengthIndex == -1 ? JumpStrengths::Low
                                             : JumpStrengths::Default;
}

void ScrollViewLeaderboard::AssignLeagueSO(LeaderboardSO& leaderboard, LeaguesSO& leagues, int leagueIndex) {
    _leagues = &leagues;
    _leagueIndex = leagues.ClampIndex(leagueIndex);
    if (leagues.leagues.empty()) return;
    const League& league = leagues.leagues[static_cast<std::size_t>(_leagueIndex)];
    leaderboard.jumpNumber = league.jumpNumber;
    leaderboard.numberOfPlayers = league.numberOfPlayers;
}

void ScrollViewLeaderboard::InitScrollSettings(LeaderboardSO& leaderboard, LeaguesSO* leagues, bool isLeagueActive,
                                               std::function<void()> OnPlayersAssigned) {
    if (leagues) _leagues = leagues;
    _isLeagueActive = isLeagueActive;
    jumpValue = static_cast<int>(StrengthMultiplier(jumpStrength) * static_cast<float>(leaderboard.jumpNumber));
    const int r = Engine::Current().Rng().Range(-20, 20);
    const float deviation =
        std::ceil(static_cast<float>(static_cast<long long>(r) * jumpValue) / 100.0f);
    deflectedJumpValue = ClampToInt(jumpValue + static_cast<long long>(deviation));
    totalPlayers = ClampToInt(static_cast<long long>(deflectedJumpValue) + extraPlayers);
    if (MainPlayerLeaderboard) MainPlayerLeaderboard->InitPlayerPlacements(leaderboard, extraPlayers);
    CheckShouldJumpToOne();
    AdjustDuration();
    AssignPlayers(leaderboard, OnPlayersAssigned);
}

void ScrollViewLeaderboard::CheckShouldJumpToOne() {
    const long long place = MainPlayerLeaderboard ? MainPlayerLeaderboard->GetPlayerPlacement() : 0;
    if (deflectedJumpValue >= place - kTopPlaces) {
        deflectedJumpValue = ClampToInt(place - kTopPlaces);
        totalPlayers = ClampToInt(place + extraPlayers - 4);
        shouldJumpToOne = true;
    } else {
        shouldJumpToOne = false;
    }
}

void ScrollViewLeaderboard::AdjustDuration() {
    if (deflectedJumpValue <= 9) duration = duration * static_cast<float>(deflectedJumpValue) / 10.0f;
    // A stored place of 3 or better (damaged data) would give a climb of 0 or less.
    duration = std::max(duration, 0.0f);
}

void ScrollViewLeaderboard::AssignPlayers(LeaderboardSO& leaderboard, const std::function<void()>& OnPlayersAssigned) {
    if (MainPlayerLeaderboard) MainPlayerLeaderboard->AssignMainPlayer(leaderboard);
    AssignOpponents(leaderboard, OnPlayersAssigned);
}

long long ScrollViewLeaderboard::ResetPlayerIndex(long long index, long long playerCount) {
    return index < 0 ? index + playerCount : index;
}

long long ScrollViewLeaderboard::FindIndexToAssign(long long placementModCount, int rowIndex,
                                                   long long playerCount) const {
    const long long half = static_cast<long long>(std::floor(extraPlayers * 0.5));
    if (!_isLeagueActive) return placementModCount - rowIndex - 1 + half;
    long long before = 0;
    if (_leagues) {
        const int current = std::min(_leagueIndex, static_cast<int>(_leagues->leagues.size()));
        for (int i = 0; i < current; ++i) before += _leagues->leagues[static_cast<std::size_t>(i)].numberOfPlayers;
    }
    return ResetPlayerIndex((placementModCount + before - rowIndex - 1 + half) % playerCount, playerCount);
}

void ScrollViewLeaderboard::AssignOpponents(LeaderboardSO& leaderboard, const std::function<void()>& OnPlayersAssigned) {
    const std::vector<Player>& players = leaderboard.players;
    const long long count = static_cast<long long>(players.size());
    const long long place = MainPlayerLeaderboard ? MainPlayerLeaderboard->GetPlayerPlacement() : 0;
    const long long half = static_cast<long long>(std::floor(extraPlayers * 0.5));
    if (count == 0) Engine::Current().Log().Error("LeaderboardSO has no players: the rows show places only");
    Transform* parent = opponentSection ? &opponentSection->transform() : &transform();
    _rows.clear();
    for (int i = 0; i < totalPlayers; ++i) {
        GameObject* row = opponentTemplate ? Instantiate(opponentTemplate, parent) : nullptr;
        Opponent* opponent = row ? row->GetComponent<Opponent>() : nullptr;
        if (!opponent) {
            Engine::Current().Log().Error("The leaderboard's row template has no Opponent");
            break;
        }
        _rows.emplace_back(opponent);
        if (count == 0) {
            opponent->SetPlacement(ClampToInt(place + half - i));
            continue;
        }
        // Indices past either end of the list wrap by its length, each wrap moving the number
        // by the length too, so the numbers keep counting; inside the list nothing changes.
        const long long raw = FindIndexToAssign(place % count, i, count);
        const long long playerIndex = Wrap(raw, count);
        const long long numberRaw = _isLeagueActive ? place - 1 - i + extraPlayers / 2 : raw;
        const long long numberIndex = Wrap(numberRaw, count);
        const long long wraps = (numberRaw - numberIndex) / count;
        const Player& numbered = players[static_cast<std::size_t>(numberIndex)];
        opponent->SetPlacement(ClampToInt(numbered.placement + count * (place / count) + count * wraps));
        const Player& shown = players[static_cast<std::size_t>(playerIndex)];
        if (opponent->opponentName) opponent->opponentName->text = shown.name;
        if (opponent->flag) {
            opponent->flag->sprite = shown.flag;
            opponent->flag->SetEnabled(static_cast<bool>(shown.flag));
        }
    }
    if (OnPlayersAssigned) OnPlayersAssigned();
}

Opponent* ScrollViewLeaderboard::Row(int index) const {
    if (index < 0 || index >= static_cast<int>(_rows.size())) return nullptr;
    return _rows[static_cast<std::size_t>(index)].Get();
}

void ScrollViewLeaderboard::HideOpponentInfo(int rowIndex) const {
    Opponent* row = Row(rowIndex);
    Transform* info = row ? row->transform().Find("OpponentInfo") : nullptr;
    if (info) info->gameObject().SetActive(false);
}

void ScrollViewLeaderboard::InitScrollPosition() {
    const Opponent* measured = Row(1) ? Row(1) : Row(0);
    const auto* rowRect = measured ? measured->gameObject().GetComponent<RectTransform>() : nullptr;
    const auto* layout = opponentSection ? opponentSection->GetComponent<VerticalLayoutGroup>() : nullptr;
    playerRectDif = (rowRect ? rowRect->GetRect().height : 0.0f) + (layout ? layout->spacing : 0.0f);
    if (!opponentSectionRT) return;
    const int k = totalPlayers / 2 - extraPlayers / 2;
    const float f = totalPlayers % 2 != 0 ? static_cast<float>(k) : static_cast<float>(k) - 0.5f;
    Vector2 position = opponentSectionRT->AnchoredPosition();
    position.y = f * playerRectDif - position.y;
    opponentSectionRT->SetAnchoredPosition(position);
}

void ScrollViewLeaderboard::LeaderboardScroll(LeaderboardSO& leaderboard, std::function<void()> OnFirstPosComplete,
                                              std::function<void()> OnComplete) {
    scrollSequence = Sequence::Create();
    scrollSequence.SetTarget(this);
    HideOpponentInfo(static_cast<int>(std::floor(extraPlayers * 0.5)));
    Ref<::blush::MainPlayerLeaderboard> card = MainPlayerLeaderboard;
    scrollSequence.InsertCallback(0.0f, [card] {
        if (!card) return;
        card->ScaleUpPlayer();
        card->EnableOutline();
    });
    if (shouldJumpToOne) {
        ScrollToFirstPlace([OnFirstPosComplete, OnComplete] {
            if (OnFirstPosComplete) OnFirstPosComplete();
            if (OnComplete) OnComplete();
        });
    } else {
        ScrollToDestination(std::move(OnComplete));
    }
    Player& player = leaderboard.MainPlayer();
    player.placement = ClampToInt(static_cast<long long>(player.placement) - deflectedJumpValue);
    if (MainPlayerLeaderboard) MainPlayerLeaderboard->StorePlacement(player.placement);
}

void ScrollViewLeaderboard::ScrollToDestination(std::function<void()> OnComplete) {
    HideOpponentInfo(totalPlayers - static_cast<int>(std::ceil(extraPlayers * 0.5)));
    Ref<::blush::MainPlayerLeaderboard> card = MainPlayerLeaderboard;
    const float start = (card ? card->GetScaleUpDuration() : 0.0f) + kAfterGrowth;
    const int climb = deflectedJumpValue;
    const float seconds = duration;
    scrollSequence.InsertCallback(start, [card, climb, seconds] {
        if (card) card->UpdateMainPlayerPlacement(climb, seconds, false, Ease::OutQuart);
    });
    if (opponentSectionRT) {
        const float y = opponentSectionRT->AnchoredPosition().y;
        scrollSequence.Insert(start, DOAnchorPosY(*opponentSectionRT, -y, seconds).SetEase(Ease::OutQuart));
    } else {
        scrollSequence.AppendInterval(start + seconds);
    }
    scrollSequence.AppendCallback([card, OnComplete] {
        if (card) card->StartCoroutine(card->ScrollFinishSequence(OnComplete));
    });
}

void ScrollViewLeaderboard::ScrollToFirstPlace(std::function<void()> OnComplete) {
    HideOpponentInfo(totalPlayers - kTopPlaces);
    Ref<::blush::MainPlayerLeaderboard> card = MainPlayerLeaderboard;
    const float start = (card ? card->GetScaleUpDuration() : 0.0f) + kAfterGrowth;
    const int climb = deflectedJumpValue;
    const float seconds = duration;
    scrollSequence.InsertCallback(start, [card, climb, seconds] {
        if (card) card->UpdateMainPlayerPlacement(climb, seconds, true, Ease::OutQuart);
    });
    if (opponentSectionRT) {
        const float y = opponentSectionRT->AnchoredPosition().y;
        scrollSequence.Insert(start,
                              DOAnchorPosY(*opponentSectionRT, -y - playerRectDif, seconds).SetEase(Ease::OutQuart));
    } else {
        scrollSequence.AppendInterval(start + seconds);
    }
    Ref<ScrollViewLeaderboard> self = this;
    scrollSequence.AppendCallback([self, OnComplete] {
        if (self) self->AdjustFirstPosition(OnComplete);
    });
}

void ScrollViewLeaderboard::AdjustFirstPosition(std::function<void()> OnComplete) {
    if (opponentSection) {
        if (auto* fitter = opponentSection->GetComponent<ContentSizeFitter>()) fitter->SetEnabled(false);
        if (auto* layout = opponentSection->GetComponent<VerticalLayoutGroup>()) layout->SetEnabled(false);
    }
    if (MainPlayerLeaderboard) {
        MainPlayerLeaderboard->JumpToFirstPosition(playerRectDif, kTopRise, firstPlaceDuration, std::move(OnComplete));
    } else if (OnComplete) {
        OnComplete();
    }
    StartCoroutine(SlideOpponents(kTopRise, {Row(totalPlayers - 2), Row(totalPlayers - 1)}));
}

Routine ScrollViewLeaderboard::SlideOpponents(int /*playersToSlide*/, std::vector<Ref<Opponent>> rows) {
    const float half = firstPlaceDuration / 2.0f;
    for (const Ref<Opponent>& row : rows) {
        if (row) row->Slide(-playerRectDif, half, 1, Ease::Linear);
        co_await WaitForSeconds{half};
    }
}

void ScrollViewLeaderboard::Reflect(Fields& fields) {
    fields.Field("MainPlayerLeaderboard", MainPlayerLeaderboard);
    fields.Field("opponentTemplate", opponentTemplate);
    fields.Field("opponentSection", opponentSection);
    fields.Field("opponentSectionRT", opponentSectionRT);
    fields.Field("jumpStrength", jumpStrength);
    fields.Count("extraPlayers", extraPlayers, {std::numeric_limits<std::int32_t>::min(), kMostExtraPlayers});
    fields.Field("duration", duration);
    fields.Field("firstPlaceDuration", firstPlaceDuration);
    fields.Method("SetJumpStrength", [this](const MessageArg& arg) {
        const int* index = std::get_if<int>(&arg);
        SetJumpStrength(index ? *index : 0);
    });
}

}  // namespace blush
