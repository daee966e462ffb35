#pragma once

// The fuzz targets. Each takes one input, hands it to a reader of the system through the entry
// the system itself uses, and returns 0; a crash, a leak, undefined behaviour or a hang is the
// finding. In the fuzzing build (BLUSH_FUZZ) each file also defines the libFuzzer entry point
// that calls its target; the test build replays the saved inputs through the same functions.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace blush::fuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

// A scene, a prefab and a data asset: the input as scenes/, prefabs/ and data/FuzzInput.json
// of the assets folder, loaded, instantiated and read as the engine does, then one frame.
int FuzzScene(const std::uint8_t* data, std::size_t size);
// A mesh, texture and material recipe: the input as meshes/, textures/ and
// materials/FuzzInput.json, built as the render loaders do.
int FuzzRecipes(const std::uint8_t* data, std::size_t size);
// The SDK's records: the input read as every request record, the init response and the queue
// record (each one written back and read again), then as the stored init response and the queue
// file in the persistent data folder, read back and saved again by the retry queue.
int FuzzRecords(const std::uint8_t* data, std::size_t size);
// The remote and ad configuration: the remote settings before the first NUL byte, the ad
// configuration after it (the whole input for both when there is none), then every lookup.
int FuzzConfig(const std::uint8_t* data, std::size_t size);
// An advanced haptic pattern (AHAP text).
int FuzzHaptics(const std::uint8_t* data, std::size_t size);
// A sim script.
int FuzzScript(const std::uint8_t* data, std::size_t size);
// A request to the collector: "METHOD PATH" on the first line, then "Name: value" header lines,
// an empty line and the body; answered by the collector's handler into a fresh store, then the
// page's report and activity of what was stored. The input is also read as the collector's
// configuration file.
int FuzzCollector(const std::uint8_t* data, std::size_t size);

struct NamedTarget {
    std::string_view name;  // the folder of its inputs under fuzz/corpus and fuzz/crashes
    Target run;
};

inline constexpr NamedTarget kTargets[] = {
    {"scene", FuzzScene},     {"recipes", FuzzRecipes}, {"records", FuzzRecords},     {"config", FuzzConfig},
    {"haptics", FuzzHaptics}, {"script", FuzzScript},   {"collector", FuzzCollector},
};

}  // namespace blush::fuzz
