// Loading a scene file of 2,000 objects with 5 components each: parsing and building, and
// building alone from the already parsed file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <stdlib.h>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"

namespace {

constexpr int kObjects = 2'000;
constexpr int kComponentsPerObject = 5;

class Part : public blush::Component {
public:
    // These names are the keys under "fields" in SceneText, so a field renamed or added here has
    // to change there too.
    void Reflect(blush::Fields& fields) override {
        fields.Field("speed", speed);
        fields.Field("count", count);
        fields.Field("label", label);
        fields.Field("offset", offset);
        fields.Field("tint", tint);
        fields.Field("weights", weights);
    }
    float speed = 0.0f;
    int count = 0;
    std::string label;
    blush::Vector3 offset;
    blush::Color tint;
    std::vector<float> weights;
};

// Builds 2,000 * 5 = 10,000 components. The comma goes before each element except the first, since
// JSON allows none after the last.
std::string SceneText() {
    std::ostringstream text;
    text << "{\"objects\": [";
    for (int i = 0; i < kObjects; ++i) {
        text << (i > 0 ? "," : "") << "{\"name\": \"Object" << i << "\", \"position\": [1, 2, 3], \"components\": [";
        for (int c = 0; c < kComponentsPerObject; ++c) {
            text << (c > 0 ? "," : "")
                 << R"({"type": "Part", "fields": {"speed": 1.5, "count": 3, "label": "part", "offset": [0, 1, 0], "tint": [1, 0.5, 0, 1], "weights": [1, 2, 3]}})";
        }
        text << "]}";
    }
    text << "]}";
    return text.str();
}

// Owns a temporary assets folder. Declare it before the engine that reads from it, so that the
// folder is removed only after the engine is gone.
class SceneFixture {
public:
    SceneFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "blush-bench-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer, and
        // the path is taken from it afterwards.
        if (!mkdtemp(pattern.data())) std::abort();
        _folder = pattern;
        std::filesystem::create_directories(_folder / "scenes");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a load reads it.
        std::ofstream(_folder / "scenes" / "Big.json") << SceneText();
    }
    ~SceneFixture() {
        // The overload with an error code reports a failure without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    blush::EngineOptions Options() const {
        blush::EngineOptions options;
        options.echoLog = false;
        options.assetsFolder = _folder;
        return options;
    }

private:
    std::filesystem::path _folder;
};

void LoadScene(benchmark::State& state, bool parseEachTime) {
    SceneFixture fixture;
    blush::Engine engine(fixture.Options());
    // The scene file names the component type by this string, so it is registered before the first
    // load.
    engine.Types().RegisterComponent<Part>("Part");
    for (auto _ : state) {
        // Clearing is inside the timed loop and forces the next load to read and parse the file
        // again.
        if (parseEachTime) engine.AssetFiles().ClearCache();
        if (!engine.Scenes().LoadScene("Big")) state.SkipWithError("the scene did not load");
    }
    // An item is one object with its five components.
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void LoadSceneParsingTheFile(benchmark::State& state) { LoadScene(state, true); }
BENCHMARK(LoadSceneParsingTheFile)->Unit(benchmark::kMillisecond);

void LoadSceneFromParsedFile(benchmark::State& state) { LoadScene(state, false); }
BENCHMARK(LoadSceneFromParsedFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
