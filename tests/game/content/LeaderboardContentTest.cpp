#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "game/leaderboard/FlagSO.h"
#include "game/leaderboard/LeaderboardSO.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// The opaque colours of a texture that fill at least `texels` texels each (soft edges blend
// neighbouring colours, so a blend alone never counts).
// A quiet engine over the shipped assets, its log kept.
class ShippedData {
public:
    ShippedData() : engine(test::QuietOptions()), log(engine) {
        RegisterFrameworkTypes(engine.Types());
        RegisterGameTypes(engine.Types());
    }

    int Problems() const {
        return log.Count(LogType::Error) + log.Count(LogType::Exception) +
               log.Count(LogType::Warning);
    }

    Engine engine;
    test::LogCapture log;
};

std::set<std::uint32_t> MainColours(const Texture2D& texture, int texels) {
    std::map<std::uint32_t, int> counts;
    for (const Color32& texel : texture.GetPixels32()) {
        if (texel.a == 255)
            ++counts[(std::uint32_t{texel.r} << 16) | (std::uint32_t{texel.g} << 8) | texel.b];
    }
    std::set<std::uint32_t> main;
    for (const auto& [colour, count] : counts) {
        if (count >= texels)
            main.insert(colour);
    }
    return main;
}

TEST(ShippedFlags, EveryFlagIsADrawnRecipeWithAPositiveWeight) {
    ShippedData data;
    const Ref<FlagSO> catalogue = data.engine.Loaded().Load<FlagSO>("Flags");
    ASSERT_TRUE(catalogue);
    ASSERT_GE(catalogue->flags.size(), 20u);

    std::set<std::string> names;
    std::set<std::vector<std::uint8_t>> looks;
    for (const Flag& flag : catalogue->flags) {
        const Sprite* sprite = flag.flagSprite.Get();
        ASSERT_TRUE(sprite) << "flag " << names.size();
        SCOPED_TRACE(sprite->Name());
        EXPECT_GT(flag.priorityPower, 0);
        EXPECT_TRUE(names.insert(sprite->Name()).second) << "each flag is listed once";
        const Texture2D* texture = sprite->texture();
        ASSERT_TRUE(texture);
        // The stand-in for a file that is not a recipe is 1x1.
        EXPECT_EQ(texture->Width(), 48);
        EXPECT_EQ(texture->Height(), 32);
        EXPECT_GE(MainColours(*texture, 12).size(), 2u);
        // Opaque but for the rounded corners.
        EXPECT_EQ(texture->GetPixel32(24, 16).a, 255);
        EXPECT_EQ(texture->GetPixel32(1, 30).a, 255)
            << "a corner texel one in is inside the rounding";
        EXPECT_LT(texture->GetPixel32(0, 0).a, 128) << "the corners are rounded";

        std::vector<std::uint8_t> look;
        for (const Color32& texel : texture->GetPixels32())
            look.insert(look.end(), {texel.r, texel.g, texel.b});
        EXPECT_TRUE(looks.insert(look).second) << "no two flags look the same";
    }
    EXPECT_EQ(data.Problems(), 0) << data.log.lines.front().text;
}

TEST(ShippedLeaderboard, ListsNamedOpponentsWithCatalogueFlagsInPlacementOrder) {
    ShippedData data;
    const Ref<LeaderboardSO> board = data.engine.Loaded().Load<LeaderboardSO>("Leaderboard");
    const Ref<FlagSO> catalogue = data.engine.Loaded().Load<FlagSO>("Flags");
    ASSERT_TRUE(board && catalogue);
    std::set<const Sprite*> flags;
    for (const Flag& flag : catalogue->flags)
        flags.insert(flag.flagSprite.Get());
    EXPECT_GT(board->numberOfPlayers, 0);
    EXPECT_GT(board->jumpNumber, 0);
    EXPECT_EQ(board->mainPlayer.name, "You");
    EXPECT_TRUE(flags.count(board->mainPlayer.flag.Get()));
    ASSERT_GE(board->players.size(), 100u);
    for (std::size_t i = 0; i < board->players.size(); ++i) {
        const Player& player = board->players[i];
        EXPECT_EQ(player.placement, static_cast<int>(i) + 1);
        EXPECT_FALSE(player.name.empty()) << i;
        EXPECT_TRUE(flags.count(player.flag.Get())) << i << " " << player.name;
    }
    EXPECT_EQ(data.Problems(), 0) << data.log.lines.front().text;
}

}  // namespace
}  // namespace blush
