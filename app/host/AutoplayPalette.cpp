/*
 * Predicts how the pot colours, alone or mixed in pairs, score against a target, and picks one of
 * them by skill. Recipes builds the candidates with Mix and PredictedAccuracy and ranks them;
 * Choose then draws from that ranking. Recipes name pots by index, so they only make sense with
 * the palette that made them.
 */
#include "app/host/AutoplayPalette.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/math/Random.h"

namespace blush {

namespace {

// The score of an 8-bit colour against a target: 100 minus 100 times the mean channel distance.
float Score(const Color32& measured, const Color& target) {
    const float distance = std::abs(static_cast<float>(measured.r) - 255.0f * target.r) / 255.0f +
                           std::abs(static_cast<float>(measured.g) - 255.0f * target.g) / 255.0f +
                           std::abs(static_cast<float>(measured.b) - 255.0f * target.b) / 255.0f;
    return distance / -3.0f * 100.0f + 100.0f;
}

}  // namespace

AutoplayPalette::AutoplayPalette(std::vector<AutoplayPot> pots) : _pots(std::move(pots)) {}

// Rescales the raw score so that black gives 0 and an exact match 100. For the target (1, 0, 0)
// black scores 66.7; paint with the texel (128, 0, 0) scores 83.4, which becomes about 50. White
// scores 33.3, is raised to black's score and gives 0.
float AutoplayPalette::PredictedAccuracy(const Color& painted, const Color& target) {
    const float black = Score(Color32{0, 0, 0, 0}, target);
    // A black target would make the divisor below zero, so it gives 0 for every paint, black
    // included.
    if (black >= 100.0f) return 0.0f;
    const float score = std::max(Score(painted.ToColor32(), target), black);
    return (score - black) / (100.0f - black) * 100.0f;
}

Color AutoplayPalette::Mix(const Color& a, const Color& b) {
    return Color::Lerp(a, b, 0.5f);
}

std::vector<AutoplayRecipe> AutoplayPalette::Recipes(const Color& target) const {
    std::vector<AutoplayRecipe> recipes;
    const int count = static_cast<int>(_pots.size());
    for (int i = 0; i < count; ++i) {
        const Color& color = _pots[static_cast<std::size_t>(i)].color;
        recipes.push_back({i, -1, color, PredictedAccuracy(color, target)});
    }
    for (int i = 0; i < count; ++i) {
        // Starting at i + 1 takes each pair once, lower index first; the average is the same in
        // either order. Four pots of four families give 4 single recipes and 6 pairs.
        for (int j = i + 1; j < count; ++j) {
            const AutoplayPot& a = _pots[static_cast<std::size_t>(i)];
            const AutoplayPot& b = _pots[static_cast<std::size_t>(j)];
            if (a.family == b.family) continue;
            const Color mixed = Mix(a.color, b.color);
            recipes.push_back({i, j, mixed, PredictedAccuracy(mixed, target)});
        }
    }
    std::stable_sort(recipes.begin(), recipes.end(),
                     [](const AutoplayRecipe& a, const AutoplayRecipe& b) { return a.accuracy > b.accuracy; });
    return recipes;
}

AutoplayRecipe AutoplayPalette::Choose(const Color& target, float skill, Random& random) const {
    std::vector<AutoplayRecipe> recipes = Recipes(target);
    if (recipes.empty()) throw std::invalid_argument("pots: the palette has no pots");
    const float sure = std::clamp(skill, 0.0f, 1.0f);
    // At full skill the draw is skipped, so `random` advances once instead of twice. Dropping the
    // mixed recipes can't empty the list, because each pot has a recipe of its own.
    if (sure < 1.0f && random.Value() >= sure)
        std::erase_if(recipes, [](const AutoplayRecipe& recipe) { return recipe.Mixed(); });
    const float share = 1.0f - sure;
    // With 8 recipes and skill 0.75 the span is 2, so the rank is 0 or 1; at skill 1 the span is 0
    // and the best recipe wins. The min below keeps the index valid should a draw reach 1.
    const auto span = static_cast<float>(recipes.size()) * share;
    const auto rank = static_cast<std::size_t>(std::floor(random.Value() * span));
    return recipes[std::min(rank, recipes.size() - 1)];
}

}  // namespace blush
