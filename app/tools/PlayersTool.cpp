// blush-players: writes a leaderboard's player list, a LeaderboardSO data asset, to standard
// output. Opponents get generated names ("Ava K.") and flags drawn from the "Flags" catalogue;
// one seed gives one file.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/host/AssetsFolder.h"
#include "app/host/CommandLine.h"
#include "app/host/CommonOptions.h"
#include "app/host/HostStart.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "framework/util/RandomExtensions.h"
#include "game/leaderboard/FlagSO.h"
#include "game/leaderboard/LeaderboardSO.h"

namespace blush {
namespace {

constexpr int kMostPlayers = 1'000'000;

struct PlayersOptions {
    std::string count;
    std::uint32_t seed = 0;
    int jumpNumber = 10;
    int numberOfPlayers = 100;
    std::filesystem::path assetsFolder;
    bool help = false;
};

CommandLine PlayersCommandLine(PlayersOptions& options) {
    CommandLine line;
    line.Positional("player count", "COUNT", "", options.count)
        .Add(SeedOption(options.seed, "the generator's seed"))
        .Add(WholeOption("--jump", "J", "the leaderboard's jumpNumber (default: 10)",
                         options.jumpNumber, 0, kMostPlayers, "a whole number from 0 to 1000000"))
        .Add(WholeOption("--size", "S", "the leaderboard's numberOfPlayers (default: 100)",
                         options.numberOfPlayers, 1, kMostPlayers,
                         "a whole number from 1 to 1000000"))
        .Add(AssetsOption(options.assetsFolder));
    return line;
}

std::string Usage() {
    PlayersOptions unused;
    return "usage: blush-players COUNT [options] > assets/data/Leaderboard.json\n"
           "Writes a LeaderboardSO data asset: the player's own record (\"You\", the catalogue's\n"
           "first flag) and COUNT opponents with placements 1 to COUNT, each a generated name and\n"
           "a flag drawn from data/Flags by weight, one player per line.\n"
           "\n"
           "options:\n" +
           PlayersCommandLine(unused).OptionLines();
}

// One player as a compact JSON object, its fields as the data asset reads them.
std::string PlayerJson(Player& player) {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    JsonWriteFields fields(writer);
    writer.StartObject();
    player.Reflect(fields);
    writer.EndObject();
    return buffer.GetString();
}

int Run(const PlayersOptions& options, int count, std::ostream& out, std::ostream& err) {
    std::string error;
    const auto assets = FindAssetsFolder(options.assetsFolder, error);
    if (!assets) {
        err << "blush-players: " << error << '\n';
        return 3;
    }
    EngineOptions engineOptions;
    engineOptions.assetsFolder = *assets;
    engineOptions.seed = options.seed;
    engineOptions.echoLevel = LogType::Warning;
    Engine engine(engineOptions);
    RegisterAllTypes(engine.Types());
    Ref<FlagSO> flags = engine.Loaded().Load<FlagSO>("Flags");
    if (!flags || flags->flags.empty()) {
        err << "blush-players: no flag catalogue (data/Flags.json) in " << assets->string() << '\n';
        return 3;
    }

    Player mainPlayer;
    mainPlayer.name = "You";
    mainPlayer.flag = flags->flags.front().flagSprite;
    out << "{\"type\": \"LeaderboardSO\", \"fields\": {\n"
        << fmt::format(" \"jumpNumber\": {},\n \"numberOfPlayers\": {},\n", options.jumpNumber,
                       options.numberOfPlayers)
        << " \"mainPlayer\": " << PlayerJson(mainPlayer) << ",\n"
        << " \"players\": [";
    for (int i = 0; i < count; ++i) {
        Player player;
        // Name first, then flag: the order of the draws is part of what a seed reproduces.
        player.name = RandomExtensions::GetRandomName(false, true, true);
        player.flag = flags->GetRandomFlag();
        player.placement = i + 1;
        out << (i == 0 ? "\n  " : ",\n  ") << PlayerJson(player);
    }
    out << (count == 0 ? "]\n}}\n" : "\n ]\n}}\n");
    out.flush();
    if (!out) {
        err << "blush-players: writing the output failed\n";
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace blush

int main(int argc, char** argv) {
    using namespace blush;
    PlayersOptions options;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::string error = PlayersCommandLine(options).Parse(args, options.help);
    if (!error.empty()) {
        std::cerr << "blush-players: " << error << "\n\n" << Usage();
        return 2;
    }
    if (options.help) {
        std::cout << Usage();
        return 0;
    }
    std::int64_t count = 0;
    if (!ParseWholeNumber(options.count, count) || count < 0 || count > kMostPlayers) {
        std::cerr << "blush-players: "
                  << BadOptionValue("COUNT", "a whole number from 0 to 1000000", options.count)
                  << "\n\n"
                  << Usage();
        return 2;
    }
    try {
        return Run(options, static_cast<int>(count), std::cout, std::cerr);
    } catch (const std::exception& failure) {
        std::cerr << "blush-players: " << failure.what() << '\n';
        return 1;
    }
}
