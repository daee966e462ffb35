#include "framework/util/RandomExtensions.h"

#include "framework/util/RandomNames.h"

namespace blush {

namespace {

float Draw(float a, float b) {
    return Engine::Current().Rng().Range(a, b);
}

// An index drawn in [0, count).
std::size_t DrawIndex(std::size_t count) {
    return static_cast<std::size_t>(Engine::Current().Rng().Range(0, static_cast<int>(count)));
}

}  // namespace

Vector3 RandomExtensions::GetRandomPositionWithinRectangle(float xMin, float xMax, float yMin,
                                                           float yMax) {
    // Separate statements fix the order of the draws; arguments of one function call could be
    // evaluated in either order.
    const float x = Draw(xMin, xMax);
    const float y = Draw(yMin, yMax);
    return Vector3{x, y, 0.0f};
}

Vector3 RandomExtensions::GetRandomPositionWithinRectangle(const Vector2& lowerLeft,
                                                           const Vector2& upperRight) {
    return GetRandomPositionWithinRectangle(lowerLeft.x, upperRight.x, lowerLeft.y, upperRight.y);
}

Vector3 RandomExtensions::GetRandomPositionInLine(const Vector3& startPos, const Vector3& endPos) {
    const float x = Draw(startPos.x, endPos.x);
    const float y = Draw(startPos.y, endPos.y);
    const float z = Draw(startPos.z, endPos.z);
    return Vector3{x, y, z};
}

bool RandomExtensions::TestChance(int chance, int chanceMax) {
    // With chance 30 and chanceMax 100, draws 0 to 29 succeed. A chance of 0 or less never
    // succeeds, and one of chanceMax or more does for every draw.
    return Engine::Current().Rng().Range(0, chanceMax) < chance;
}

Color RandomExtensions::GetRandomColor() {
    const float r = Draw(0.0f, 1.0f);
    const float g = Draw(0.0f, 1.0f);
    const float b = Draw(0.0f, 1.0f);
    return Color{r, g, b, 1.0f};
}

Vector3 RandomExtensions::GetRandomDir() {
    const float u = Draw(-1.0f, 1.0f);
    const float v = Draw(-1.0f, 1.0f);
    return Vector3{u, v, 0.0f}.Normalized();
}

Vector3 RandomExtensions::GetRandomDirXZ() {
    const float u = Draw(-1.0f, 1.0f);
    const float v = Draw(-1.0f, 1.0f);
    return Vector3{u, 0.0f, v}.Normalized();
}

std::string RandomExtensions::GetRandomName(bool isOnlyMale, bool isRandomGender,
                                            bool withSurname) {
    bool male = isOnlyMale;
    if (isRandomGender)
        male = Engine::Current().Rng().Range(0, 2) == 1;
    const std::span<const std::string_view> names = male ? MaleNames() : FemaleNames();
    std::string name(names[DrawIndex(names.size())]);
    if (!withSurname)
        return name;
    const char initial = kSurnameInitials[DrawIndex(kSurnameInitials.size())];
    name += ' ';
    name += initial;
    name += '.';
    return name;
}

std::string RandomExtensions::GetRandomCityName() {
    const std::span<const std::string_view> cities = CityNames();
    return std::string(cities[DrawIndex(cities.size())]);
}

}  // namespace blush
