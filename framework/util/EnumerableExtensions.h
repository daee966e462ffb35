#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Random.h"

namespace blush {

// Random item, shuffle and string parsing. Each RandomItem and Shuffle call draws a seed in
// [0, 1000) from the engine's generator and draws from a fresh Random made from that seed, so
// a call has at most 1000 outcomes for a given size.
class EnumerableExtensions {
public:
    EnumerableExtensions() = delete;

    // A uniformly chosen element. Throws std::out_of_range ("Cannot select a random item from
    // an empty list") when the list is empty, without drawing.
    template <class T>
    static const T& RandomItem(const std::vector<T>& list);
    template <class T>
    static T& RandomItem(std::vector<T>& list);
    // The same for arrays; the message says "array".
    template <class T>
    static T& RandomItem(std::span<T> array);
    template <class T, std::size_t N>
    static const T& RandomItem(const std::array<T, N>& array);

    // In place: while n > 1, draw k in [0, n), decrement n and swap the elements at k and n.
    template <class T>
    static void Shuffle(std::vector<T>& list);
    template <class T>
    static void Shuffle(std::span<T> array);
    template <class T, std::size_t N>
    static void Shuffle(std::array<T, N>& array);

    // save split at every occurrence of separator, empty parts kept; the whole text when the
    // separator is empty.
    static std::vector<std::string> SplitString(std::string_view save, std::string_view separator);
    // The number that is all of txt (surrounding blanks and a leading '+' allowed), or _default
    // when it does not parse or is out of range.
    static float Parse_Float(std::string_view txt, float _default = -1.0f);
    static int Parse_Int(std::string_view txt, int _default = -1);

private:
    // A fresh generator seeded from the engine's generator.
    static Random SeededGenerator();
    template <class T>
    static T& Pick(std::span<T> items, const char* emptyMessage);
    template <class T>
    static void ShuffleSpan(std::span<T> items);
};

template <class T>
T& EnumerableExtensions::Pick(std::span<T> items, const char* emptyMessage) {
    if (items.empty())
        throw std::out_of_range(emptyMessage);
    Random random = SeededGenerator();
    return items[static_cast<std::size_t>(random.Range(0, static_cast<int>(items.size())))];
}

template <class T>
void EnumerableExtensions::ShuffleSpan(std::span<T> items) {
    Random random = SeededGenerator();
    int n = static_cast<int>(items.size());
    while (n > 1) {
        const int k = random.Range(0, n);
        --n;
        using std::swap;
        swap(items[static_cast<std::size_t>(k)], items[static_cast<std::size_t>(n)]);
    }
}

template <class T>
const T& EnumerableExtensions::RandomItem(const std::vector<T>& list) {
    return Pick(std::span<const T>(list), "Cannot select a random item from an empty list");
}

template <class T>
T& EnumerableExtensions::RandomItem(std::vector<T>& list) {
    return Pick(std::span<T>(list), "Cannot select a random item from an empty list");
}

template <class T>
T& EnumerableExtensions::RandomItem(std::span<T> array) {
    return Pick(array, "Cannot select a random item from an empty array");
}

template <class T, std::size_t N>
const T& EnumerableExtensions::RandomItem(const std::array<T, N>& array) {
    return Pick(std::span<const T>(array), "Cannot select a random item from an empty array");
}

template <class T>
void EnumerableExtensions::Shuffle(std::vector<T>& list) {
    ShuffleSpan(std::span<T>(list));
}

template <class T>
void EnumerableExtensions::Shuffle(std::span<T> array) {
    ShuffleSpan(array);
}

template <class T, std::size_t N>
void EnumerableExtensions::Shuffle(std::array<T, N>& array) {
    ShuffleSpan(std::span<T>(array));
}

}  // namespace blush
