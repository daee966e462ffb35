// Loading a scene file of 2,000 objects with 5 components each: parsing and building, and
// building alone from the already parsed file. Loading generated scenes of 10,000 to 160,000
// objects, with time per object as a counter, so a load that grows faster than the object
// count shows as a per-object time that grows with the scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <stdlib.h>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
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

class SceneFixture {
public:
    explicit SceneFixture(const std::string& sceneText = SceneText()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "blush-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        _folder = pattern;
        std::filesystem::create_directories(_folder / "scenes");
        std::ofstream(_folder / "scenes" / "Big.json") << sceneText;
    }
    ~SceneFixture() {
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

// A scene of `objects` objects as designers lay them out: groups of a root and three children,
// each with a component whose fields include a reference to another object of the scene by
// path (the previous group's root) and one inside its own group (its first child).
std::string GeneratedSceneText(int objects) {
    std::ostringstream text;
    text << "{\"objects\": [";
    const int groups = objects / 4;
    for (int g = 0; g < groups; ++g) {
        const std::string previous = "/Group" + std::to_string(g > 0 ? g - 1 : 0);
        text << (g > 0 ? "," : "") << "{\"name\": \"Group" << g << "\", \"position\": [" << g << ", 0, 0]"
             << R"(, "components": [{"type": "Linked", "fields": {"speed": 2, "target": ")" << previous
             << R"(", "near": "./Child0"}}], "children": [)";
        for (int c = 0; c < 3; ++c) {
            text << (c > 0 ? "," : "") << "{\"name\": \"Child" << c << "\", \"scale\": [1, 2, 1]"
                 << R"(, "components": [{"type": "Linked", "fields": {"speed": 1, "target": "../Child0"}}]})";
        }
        text << "]}";
    }
    text << "]}";
    return text.str();
}

class Linked : public blush::Component {
public:
    void Reflect(blush::Fields& fields) override {
        fields.Field("speed", speed);
        fields.Field("target", target);
        fields.Field("near", near);
    }
    float speed = 0.0f;
    blush::Ref<blush::GameObject> target;
    blush::Ref<blush::GameObject> near;
};

// A scene of `objects` roots side by side, each with one component: the longest list of
// siblings a scene can have.
std::string FlatSceneText(int objects) {
    std::ostringstream text;
    text << "{\"objects\": [";
    for (int i = 0; i < objects; ++i) {
        text << (i > 0 ? "," : "") << "{\"name\": \"Root" << i << "\", \"position\": [1, 2, 3]"
             << R"(, "components": [{"type": "Linked", "fields": {"speed": 2}}]})";
    }
    text << "]}";
    return text.str();
}

// Loads the scene of state.range(0) objects that `makeText` writes, parsing the file each time.
void LoadSceneOf(benchmark::State& state, std::string (*makeText)(int)) {
    const int objects = static_cast<int>(state.range(0));
    SceneFixture fixture(makeText(objects));
    blush::Engine engine(fixture.Options());
    engine.Types().RegisterComponent<Linked>("Linked");
    for (auto _ : state) {
        engine.AssetFiles().ClearCache();
        if (!engine.Scenes().LoadScene("Big")) state.SkipWithError("the scene did not load");
    }
    state.SetItemsProcessed(state.iterations() * objects);
    // Seconds per object: flat across the sizes when loading is linear.
    state.counters["perObject"] =
        benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void LoadGeneratedScene(benchmark::State& state) { LoadSceneOf(state, GeneratedSceneText); }
BENCHMARK(LoadGeneratedScene)->Arg(10'000)->Arg(40'000)->Arg(160'000)->Unit(benchmark::kMillisecond);

void LoadFlatScene(benchmark::State& state) { LoadSceneOf(state, FlatSceneText); }
BENCHMARK(LoadFlatScene)->Arg(10'000)->Arg(40'000)->Arg(160'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
