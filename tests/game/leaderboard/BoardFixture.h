#pragma once

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/UIManager.h"
#include "game/leaderboard/LeaderboardController.h"
#include "game/leaderboard/LeaderboardUI.h"
#include "game/leaderboard/MainPlayerLeaderboard.h"
#include "game/leaderboard/Opponent.h"
#include "game/leaderboard/ScrollViewLeaderboard.h"
#include "tests/game/support/LevelFixture.h"

namespace blush::test::board {

struct LeagueSpec {
    const char* name;
    int size;
    int jump;
};

struct BoardSetup {
    bool leagues = false;
    // Players "P0", "P1", ... with stored placements 1, 2, ...
    int players = 100;
    int jump = 10;
    int size = 100;
    std::vector<LeagueSpec> leagueList{{"Bronze", 100, 10}, {"Silver", 50, 5}};
    const char* strength = "Default";
};

inline std::string ShippedText(const std::string& relative) {
    std::ifstream in(std::string(BLUSH_SOURCE_DIR) + "/assets/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A level scene with the shipped leaderboard screen (its prefabs and pictures copied from the
// project) over data of the test's making, and a haptics manager whose lock opens every frame,
// so every haptic the board asks for is played.
class BoardProject {
public:
    explicit BoardProject(const BoardSetup& setup)
        : project(R"({"prefab": "Leaderboard", "name": "LeaderboardCanvas"},
                     {"name": "Haptics", "components": [{"type": "HapticManager", "fields": {"maxTime": 0}}]})") {
        for (const char* file : {"prefabs/LeaderboardRow.json", "prefabs/LeaderboardStars.json"})
            project.assets.Write(file, ShippedText(file));
        for (const auto& entry : std::filesystem::directory_iterator(std::string(BLUSH_SOURCE_DIR) + "/assets/textures")) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("Leaderboard")) project.assets.Write("textures/" + name, ShippedText("textures/" + name));
        }
        std::string prefab = ShippedText("prefabs/Leaderboard.json");
        const std::string on = R"("isLeaguesActive": true)";
        if (!setup.leagues) prefab.replace(prefab.find(on), on.size(), R"("isLeaguesActive": false)");
        const std::string strength = R"("opponentSection": "./OpponentSection")";
        prefab.replace(prefab.find(strength), strength.size(),
                       strength + fmt::format(R"(, "jumpStrength": "{}")", setup.strength));
        project.assets.Write("prefabs/Leaderboard.json", prefab);
        std::string players;
        for (int i = 0; i < setup.players; ++i)
            players += fmt::format(R"({}{{"name": "P{}", "placement": {}}})", i ? "," : "", i, i + 1);
        project.assets.Write("data/Leaderboard.json",
                             fmt::format(R"({{"type": "LeaderboardSO", "fields": {{"jumpNumber": {}, "numberOfPlayers": {},
                                 "players": [{}]}}}})",
                                         setup.jump, setup.size, players));
        std::string leagues;
        for (const LeagueSpec& league : setup.leagueList)
            leagues += fmt::format(R"({}{{"leagueName": "{}", "numberOfPlayers": {}, "jumpNumber": {}}})",
                                   leagues.empty() ? "" : ",", league.name, league.size, league.jump);
        project.assets.Write("data/Leagues.json",
                             fmt::format(R"({{"type": "LeaguesSO", "fields": {{"leagues": [{}]}}}})", leagues));
    }

    void Enter() { project.EnterLevel(); }

    // Wins the level with the climb's random deviation r (-20 to 19): the board opens at once.
    void Win(int r) {
        project.engine->Rng().InitState(SeedFor(r));
        UIManager::Instance()->SuccessGame();
    }

    // A seed whose first draw in [-20, 20) is r.
    static int SeedFor(int r) {
        for (int seed = 0;; ++seed) {
            Random random(seed);
            if (random.Range(-20, 20) == r) return seed;
        }
    }

    // Runs frames until the continue button can be tapped (at most `seconds`).
    bool RunToContinue(double seconds = 10.0) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (Continue().IsInteractable()) return true;
            project.engine->Step();
        }
        return Continue().IsInteractable();
    }

    GameObject& Object(const char* path) { return *project.engine->Find(path); }
    LeaderboardUI& Screen() { return *Object("/LeaderboardCanvas/Leaderboard").GetComponent<LeaderboardUI>(); }
    ScrollViewLeaderboard& List() { return *Screen().leaderboardController->ScrollViewLeaderboard; }
    MainPlayerLeaderboard& Card() { return *List().MainPlayerLeaderboard; }
    Button& Continue() { return *Screen().continueBtn; }
    RectTransform& Content() { return *List().opponentSectionRT; }
    std::string CardText() { return Card().placementText->text; }
    std::string Title() {
        return Object("/LeaderboardCanvas/Leaderboard/Panel/TopSection/Title").GetComponent<Text>()->text;
    }
    bool InfoShown(int row) {
        return List().Row(row)->transform().Find("OpponentInfo")->gameObject().ActiveSelf();
    }
    std::vector<int> RowNumbers() {
        std::vector<int> numbers;
        for (int i = 0; i < List().RowCount(); ++i) numbers.push_back(List().Row(i)->placementInt);
        return numbers;
    }
    std::string RowName(int row) { return List().Row(row)->opponentName->text; }

    int Pref(const char* key, int absent = -99) const { return project.engine->Settings().GetInt(key, absent); }
    void SetPref(const char* key, int value) { project.engine->Settings().SetInt(key, value); }

    LevelProject project;
};

}  // namespace blush::test::board
