#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "game/makeup/MatchColor.h"

namespace blush {

class Random;

// A colour pot as the bot sees it: the colour a tap gives and its colour family.
struct AutoplayPot {
    Color color;
    MatchColor family = MatchColor::Red;
};

// What the bot paints a region with: one pot, or a first pot painted over by a second of
// another family (the game mixes the two once per pick, into their average), with the colour
// that ends on the face and the accuracy it would score against the target.
struct AutoplayRecipe {
    int first = -1;
    int second = -1;  // -1: one pot only
    Color color;
    float accuracy = 0.0f;

    bool Mixed() const { return second >= 0; }
};

// The pots of a level and the colours they make: each pot alone and each pair of pots of
// different families (the same family never mixes).
class AutoplayPalette {
public:
    explicit AutoplayPalette(std::vector<AutoplayPot> pots);

    const std::vector<AutoplayPot>& Pots() const { return _pots; }

    // Every recipe, best predicted accuracy first; ties keep one pot before a pair and lower
    // pot indices first. Empty when there are no pots.
    std::vector<AutoplayRecipe> Recipes(const Color& target) const;

    // The recipe a player of `skill` (0..1) picks: the best one at skill 1. Otherwise the player
    // thinks of mixing with a chance of `skill` (else of the pots alone), and takes the recipe at
    // a rank drawn uniformly from the best (1 - skill) share of those, so lower skill picks worse
    // colours more often. Two draws of `random`. Needs at least one pot.
    AutoplayRecipe Choose(const Color& target, float skill, Random& random) const;

    // The accuracy 0..100 (not truncated) that a region painted evenly in `painted` scores
    // against `target`, as the confirm computes it from the 8-bit texels.
    static float PredictedAccuracy(const Color& painted, const Color& target);
    // The colour of two pots mixed by painting one over the other.
    static Color Mix(const Color& a, const Color& b);

private:
    std::vector<AutoplayPot> _pots;
};

}  // namespace blush
