#pragma once

#include "engine/core/Ref.h"
#include "framework/Singleton.h"
#include "game/flow/SortedEnumerator.h"

namespace blush {

class CurrencyUI;
class FtueUI;
class InGameUI;
class LeaderboardUI;
class Routine;
class StoreSystem;

// The root of a level scene's UI: hands out its screens, lets exactly one outcome of the level
// through, runs the success prompts in priority order and opens the success or fail panel.
class UIManager final : public Singleton<UIManager> {
public:
    // The in-game screen: the first one on this object or below it (inactive included), cached;
    // "InGameUI missing !" is logged when there is none.
    Ref<::blush::InGameUI> InGameUI();
    // The money counter, found as InGameUI is (then among the scene's objects, for a counter on
    // a canvas of its own); "CurrencyUI missing !" when there is none.
    Ref<::blush::CurrencyUI> CurrencyUI();
    // The store, found as CurrencyUI is; "StoreSystem missing !" when there is none. Every
    // access runs StoreSystem::Init (which wires the store's tabs).
    Ref<::blush::StoreSystem> StoreSystem();
    // The leaderboard's screen, found as CurrencyUI is; "LeaderboardUI missing !" when there
    // is none.
    Ref<::blush::LeaderboardUI> LeaderboardUI();
    // The tutorial overlay, found as CurrencyUI is; "FtueUI missing !" when there is none.
    Ref<::blush::FtueUI> FtueUI();

    // The level was won: completes it, runs the prompts, then opens the success panel. Only the
    // first outcome of the scene counts.
    void SuccessGame();
    // The level was lost: reports the failure and opens the fail panel. Only the first outcome
    // of the scene counts.
    void FailGame();

    // The success prompts (the leaderboard adds its own with priority 1).
    SortedEnumerator PromptList;

private:
    Routine SuccessPrompts();

    Ref<::blush::InGameUI> inGameUI;
    Ref<::blush::CurrencyUI> currencyUI;
    Ref<::blush::StoreSystem> storeSystem;
    Ref<::blush::LeaderboardUI> leaderboardUI;
    Ref<::blush::FtueUI> ftueUI;
    bool isContinueOrFailed = false;
};

}  // namespace blush
