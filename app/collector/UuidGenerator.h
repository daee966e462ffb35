#pragma once

#include <mutex>
#include <random>
#include <string>
#include <string_view>

namespace blush::collector {

// Version-4 UUIDs in lower case ("3f0c2a9e-7d41-4b8a-9c1e-5a6b7c8d9e0f") for the user ids the
// collector hands out; seeded from the system's entropy. Any thread may call Next.
class UuidGenerator {
public:
    UuidGenerator();

    std::string Next();

    // Whether `text` is a version-4 UUID in that form.
    static bool IsUuidV4(std::string_view text);

private:
    std::mutex _mutex;
    std::mt19937_64 _generator;
};

}  // namespace blush::collector
