#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush {

// The numeric values must match the pairs in EnumNames below, because files carry the name and the
// code carries the number.
enum class Region { Lips, Cheek, Eyes };

template <>
struct EnumNames<Region> {
    // "Eyes" in a file becomes 2, which is Region::Eyes. The error for an unknown name lists the
    // choices in this order.
    static constexpr EnumName kNames[] = {{0, "Lips"}, {1, "Cheek"}, {2, "Eyes"}};
};

namespace {

// A shared asset that components refer to by file name, not a part of any object.
class Palette : public DataAsset {
public:
    void Reflect(Fields& fields) override {
        fields.Field("colors", colors);
        fields.Field("label", label);
    }
    std::vector<Color> colors;
    std::string label;
};

// Has no base class: a plain struct with a Reflect of its own can be the element type of a
// reflected vector, as in Station::steps.
struct Step {
    float seconds = 0.0f;
    Region region = Region::Lips;
    void Reflect(Fields& fields) {
        fields.Field("seconds", seconds);
        fields.Field("region", region);
    }
};

// A component with one field of every kind scene files carry.
class Station : public Component {
public:
    // The quoted names are the keys in scene files, so renaming one breaks existing text even when
    // the member keeps its name.
    void Reflect(Fields& fields) override {
        fields.Field("count", count);
        fields.Field("big", big);
        fields.Field("speed", speed);
        fields.Field("ratio", ratio);
        fields.Field("flag", flag);
        fields.Field("title", title);
        fields.Field("offset", offset);
        fields.Field("turn", turn);
        fields.Field("tint", tint);
        fields.Field("tint32", tint32);
        fields.Field("area", area);
        fields.Field("region", region);
        fields.Field("steps", steps);
        fields.Field("weights", weights);
        fields.Field("seat", seat);
        fields.Field("partner", partner);
        fields.Field("palette", palette);
        // Makes the method callable by name, both from event calls in a file and from SendMessage.
        // An argument that is not an int is recorded as -1, since std::get would throw on the
        // wrong alternative.
        fields.Method("Ring", [this](const MessageArg& arg) {
            rings.push_back(std::holds_alternative<int>(arg) ? std::get<int>(arg) : -1);
        });
    }
    // Takes a snapshot, because looking at seat after the load could not tell whether it was
    // already set when Awake ran.
    void Awake() override { seatAtAwake = seat ? seat->Name() : "none"; }

    int count = 0;
    std::int64_t big = 0;
    float speed = 0.0f;
    double ratio = 0.0;
    bool flag = false;
    std::string title;
    Vector3 offset;
    Quaternion turn;
    Color tint;
    Color32 tint32;
    Rect area;
    Region region = Region::Lips;
    std::vector<Step> steps;
    std::vector<float> weights;
    // In files the first two are written as object paths and the palette as an asset name. A path
    // to an object also serves for a component on it, as partner shows.
    Ref<GameObject> seat;
    Ref<Station> partner;
    Ref<Palette> palette;
    std::vector<int> rings;
    std::string seatAtAwake;
};

// Carries an event whose calls are read from the file, next to listeners added at run time.
class Bell : public Component {
public:
    void Reflect(Fields& fields) override { fields.Field("onRing", onRing); }
    EngineEvent<int> onRing;
};

// Desk refers back to /Chair/Seat and forward to /Helper, so references can't all be resolved
// while objects are read in order. The value of big, 9000000000, doesn't fit in 32 bits. The
// object's rotation is three angles in degrees, while the turn field holds the four numbers of a
// quaternion.
constexpr std::string_view kScene = R"({"objects": [
  {"name": "Chair", "position": [1, 2, 3], "layer": "UI", "children": [{"name": "Seat"}]},
  {"name": "Desk", "rotation": [0, 90, 0], "scale": [2, 2, 2], "components": [
    {"type": "Station", "fields": {
      "count": 7, "big": 9000000000, "speed": 0.1, "ratio": 0.25, "flag": true, "title": "Desk \"one\"",
      "offset": [0.5, -1, 2], "turn": [0, 0, 0, 1], "tint": "#FF8000", "tint32": [10, 20, 30, 40],
      "area": [0, 0, 10, 5], "region": "Eyes", "steps": [{"seconds": 4, "region": "Cheek"}, {"seconds": 5}],
      "weights": [1, 2.5], "seat": "/Chair/Seat", "partner": "/Helper", "palette": "Warm"}}]},
  {"name": "Helper", "active": false, "components": [{"type": "Station", "enabled": false}]}
]})";

class SceneFiles : public ::testing::Test {
protected:
    SceneFiles() {
        // The order of scenes sets their indices: Room is 0 and Hall is 1.
        assets.Write("ProjectSettings.json", R"({"scenes": ["Room", "Hall"], "layers": {"IgnorePaint": 8}})");
        assets.Write("scenes/Room.json", kScene);
        assets.Write("scenes/Hall.json", R"({"objects": [{"name": "Hall", "components": [
            {"type": "Station", "fields": {"palette": "Warm"}}]}]})");
        assets.Write("data/Warm.json", R"({"type": "Palette", "fields": {"colors": [[1, 0, 0, 1], "#00FF00"], "label": "warm"}})");
        // Paths inside a prefab start at the prefab's own root: "/" is Puff itself and "/Core" its
        // child, whatever the instance is later placed under.
        assets.Write("prefabs/Puff.json", R"({"name": "Puff", "components": [
            {"type": "Station", "fields": {"seat": "/Core", "partner": "/"}}],
            "children": [{"name": "Core"}]})");
        EngineOptions options = test::QuietOptions();
        options.assetsFolder = assets.Path();
        engine = std::make_unique<Engine>(options);
        // Ties the "type" strings in the files to classes. This has to happen before a scene that
        // uses them is loaded, as an unregistered name is logged as an error.
        engine->Types().RegisterComponent<Station>("Station");
        engine->Types().RegisterComponent<Bell>("Bell");
        engine->Types().RegisterDataAsset<Palette>("Palette");
    }

    // Gives null when the object isn't found or has no Station. Find passes over inactive objects,
    // so Helper's station has to be reached through the scene's roots.
    Station* StationOn(std::string_view path) {
        GameObject* object = engine->Find(path);
        return object ? object->GetComponent<Station>() : nullptr;
    }

    // Declared before the engine so that it is destroyed after it, since the engine is given this
    // folder's path.
    test::AssetFolder assets;
    std::unique_ptr<Engine> engine;
};

TEST_F(SceneFiles, LoadsEveryKindOfFieldAndResolvesReferencesBeforeAwake) {
    ASSERT_TRUE(engine->Scenes().LoadScene("Room"));
    Station* desk = StationOn("/Desk");
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->count, 7);
    EXPECT_EQ(desk->big, 9000000000);
    EXPECT_FLOAT_EQ(desk->speed, 0.1f);
    EXPECT_TRUE(desk->flag);
    EXPECT_EQ(desk->title, "Desk \"one\"");
    // The hex byte 80 is 128, giving 128/255 for green, and a colour without alpha digits is
    // opaque.
    EXPECT_EQ(desk->tint, (Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
    EXPECT_EQ(desk->region, Region::Eyes);
    ASSERT_EQ(desk->steps.size(), 2u);
    EXPECT_EQ(desk->steps[0].region, Region::Cheek);
    EXPECT_EQ(desk->steps[1].seconds, 5.0f);
    EXPECT_EQ(desk->seatAtAwake, "Seat");
    EXPECT_TRUE(desk->seat == engine->Find("/Chair/Seat"));
    // An inactive object's component is still a reference target.
    EXPECT_TRUE(desk->partner == engine->ActiveScene()->Roots()[2]->GetComponent<Station>());
    EXPECT_EQ(desk->palette->label, "warm");
    // The settings file names only IgnorePaint, so "UI" and its number 5 come from the engine's
    // own layers.
    EXPECT_EQ(engine->Find("/Chair")->Layer(), 5);
    EXPECT_EQ(engine->Layers().NameToLayer("IgnorePaint"), 8);
    EXPECT_FLOAT_EQ(engine->Find("/Desk")->transform().EulerAngles().y, 90.0f);
    EXPECT_EQ(engine->Find("Helper"), nullptr);  // inactive
    EXPECT_EQ(engine->ActiveScene()->Name(), "Room");
}

// Compares whole texts, so a field lost or altered on the way through shows up without being
// listed here. The searches for single fields then pin the written form, which a matching error in
// reader and writer could hide.
TEST_F(SceneFiles, SavedSceneLoadsBackToTheSameText) {
    ASSERT_TRUE(engine->Scenes().LoadScene("Room"));
    SceneBuilder builder(*engine);
    const std::string first = builder.SaveScene(*engine->ActiveScene());
    // Written after the engine was built: scene files are read when they are loaded.
    assets.Write("scenes/Copy.json", first);
    ASSERT_TRUE(engine->Scenes().LoadScene("Copy"));
    EXPECT_EQ(builder.SaveScene(*engine->ActiveScene()), first);
    EXPECT_NE(first.find("\"tint32\":[10,20,30,40]"), std::string::npos);
    EXPECT_NE(first.find("\"speed\":0.1,"), std::string::npos);  // the shortest float form
    EXPECT_NE(first.find("\"region\":\"Eyes\""), std::string::npos);
    EXPECT_EQ(StationOn("/Desk")->palette->label, "warm");
}

TEST_F(SceneFiles, CloneRemapsReferencesInsideAndKeepsThoseOutside) {
    ASSERT_TRUE(engine->Scenes().LoadScene("Room"));
    GameObject* chair = engine->Find("/Chair");
    Station* original = chair->AddComponent<Station>();
    // One reference points inside the subtree about to be cloned and the other outside it, the two
    // cases that must be treated differently.
    original->seat = engine->Find("/Chair/Seat");
    original->partner = StationOn("/Desk");
    original->count = 3;

    GameObject* clone = Instantiate(*chair, Vector3{5.0f, 0.0f, 0.0f}, Quaternion{});
    ASSERT_NE(clone, nullptr);
    Station* copy = clone->GetComponent<Station>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->count, 3);
    // Looks up Seat below the clone, so a reference still pointing at the original's Seat would
    // fail here.
    EXPECT_TRUE(copy->seat == clone->transform().Find("Seat")->GetGameObject());
    EXPECT_TRUE(copy->partner == StationOn("/Desk"));
    // The given position replaces the original's: Chair stands at x = 1, and the clone is at 5,
    // not 6.
    EXPECT_FLOAT_EQ(clone->transform().Position().x, 5.0f);
    // Reflect leaves seatAtAwake out, so this shows the copy's own Awake ran after its references
    // were set.
    EXPECT_EQ(copy->seatAtAwake, "Seat");
}

TEST_F(SceneFiles, PrefabsInstantiateWithTheirOwnReferencesAndDataAssetsAreShared) {
    ASSERT_TRUE(engine->Scenes().LoadScene("Room"));
    const Ref<Prefab> puff = engine->Loaded().Load<Prefab>("Puff");
    GameObject* parent = engine->Find("/Chair");
    // One instance goes under a parent and the other to a world position; each must refer to its
    // own objects, not to the prefab's or to the other instance's.
    GameObject* a = Instantiate(puff, &parent->transform());
    GameObject* b = Instantiate(puff, Vector3{0.0f, 1.0f, 0.0f}, Quaternion{});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Parent(), parent);
    EXPECT_TRUE(a->GetComponent<Station>()->seat == a->transform().Find("Core")->GetGameObject());
    EXPECT_TRUE(b->GetComponent<Station>()->partner == b->GetComponent<Station>());

    // Kept only to compare addresses after the scene change; it is not dereferenced. Equal
    // addresses mean both scenes and a direct load share one Palette.
    Palette* fromRoom = StationOn("/Desk")->palette.Get();
    ASSERT_TRUE(engine->Scenes().LoadScene("Hall"));
    EXPECT_EQ(StationOn("/Hall")->palette.Get(), fromRoom);
    EXPECT_EQ(engine->Loaded().Load<Palette>("Warm").Get(), fromRoom);
}

TEST_F(SceneFiles, APlacedPrefabTakesComponentsForItsObjectsWithTheScenesOwnPaths) {
    test::LogCapture capture(*engine);
    assets.Write("scenes/Added.json", R"({"objects": [
      {"name": "Chair"},
      {"prefab": "Puff", "name": "Smoke", "add": [
        {"path": "Core", "components": [{"type": "Station", "fields": {"seat": "/Chair", "partner": "./"}}]},
        {"path": ".", "components": [{"type": "Bell"}]},
        {"path": "Nowhere", "components": [{"type": "Bell"}]}]}]})");
    ASSERT_TRUE(engine->Scenes().LoadScene("Added"));
    GameObject* core = engine->Find("/Smoke/Core");
    ASSERT_NE(core, nullptr);
    Station* added = core->GetComponent<Station>();
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->seat == engine->Find("/Chair"));  // "/" is the scene's root, not the prefab's
    EXPECT_TRUE(added->partner == added);
    EXPECT_NE(engine->Find("/Smoke")->GetComponent<Bell>(), nullptr);
    // The prefab's own component keeps its own paths.
    EXPECT_TRUE(StationOn("/Smoke")->seat == core);
    EXPECT_TRUE(capture.Contains(LogType::Error, "scenes/Added.json: /Smoke: add: the prefab has no object \"Nowhere\""));
    EXPECT_EQ(capture.Count(LogType::Error), 1);
}

TEST_F(SceneFiles, APrefabThatPlacesItselfIsRefusedWithItsCycleNamed) {
    test::LogCapture capture(*engine);
    assets.Write("prefabs/Mirror.json", R"({"name": "Mirror", "children": [{"prefab": "Image", "name": "Inside"}]})");
    assets.Write("prefabs/Image.json", R"({"name": "Image", "children": [{"prefab": "Mirror", "name": "Again"}]})");
    assets.Write("prefabs/Selfie.json", R"({"name": "Selfie", "children": [{"prefab": "Selfie"}]})");
    assets.Write("scenes/Hallway.json", R"({"objects": [{"prefab": "Mirror", "name": "M"}, {"prefab": "Selfie", "name": "S"},
        {"prefab": "Puff", "name": "P"}]})");
    ASSERT_TRUE(engine->Scenes().LoadScene("Hallway"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "prefab: \"Mirror\" places itself (Mirror -> Image -> Mirror)"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "prefab: \"Selfie\" places itself (Selfie -> Selfie)"));
    EXPECT_NE(engine->Find("/M/Inside"), nullptr);  // built up to the cycle
    EXPECT_EQ(engine->Find("/M/Inside/Again"), nullptr);
    EXPECT_NE(engine->Find("/P/Core"), nullptr);  // and the scene goes on

    // At run time too.
    capture.lines.clear();
    EXPECT_NE(Instantiate(engine->Loaded().Load<Prefab>("Selfie")), nullptr);
    EXPECT_TRUE(capture.Contains(LogType::Error, "places itself"));
}

TEST_F(SceneFiles, FilesNestedWithoutEndAreRefusedBeforeTheyAreRead) {
    test::LogCapture capture(*engine);
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "[";
    assets.Write("scenes/Deep.json", deep);
    EXPECT_FALSE(engine->Scenes().LoadScene("Deep"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "scenes/Deep.json: lists and objects nested more than 256 deep at offset 256"));

    std::string children = R"({"objects": [)";
    for (int i = 0; i < 100000; ++i) children += R"({"name": "N", "children": [)";
    assets.Write("scenes/Tree.json", children);
    EXPECT_FALSE(engine->Scenes().LoadScene("Tree"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "scenes/Tree.json: lists and objects nested more than 256 deep"));

    // Brackets inside texts do not count, and shallow files load as before.
    assets.Write("scenes/Texts.json", R"({"objects": [{"name": ")" + deep.substr(0, 400) + R"("}]})");
    EXPECT_TRUE(engine->Scenes().LoadScene("Texts"));
}

TEST_F(SceneFiles, AnEnumerationGivenANumberItDoesNotNameIsAnErrorNamingTheField) {
    test::LogCapture capture(*engine);
    assets.Write("scenes/Numbers.json", R"({"objects": [
      {"name": "Known", "components": [{"type": "Station", "fields": {"region": 2}}]},
      {"name": "Unknown", "components": [{"type": "Station", "fields": {"region": 7, "count": 3}}]}]})");
    ASSERT_TRUE(engine->Scenes().LoadScene("Numbers"));
    EXPECT_EQ(StationOn("/Known")->region, Region::Eyes);
    EXPECT_EQ(StationOn("/Unknown")->region, Region::Lips);  // kept at its default
    EXPECT_EQ(StationOn("/Unknown")->count, 3);
    EXPECT_TRUE(capture.Contains(LogType::Error, "scenes/Numbers.json: /Unknown: Station.region: expected one of Lips"));
    EXPECT_EQ(capture.Count(LogType::Error), 1);
}

TEST_F(SceneFiles, PathsResolveTheSameAmongManySiblings) {
    // Long lists of siblings are looked up by name: the first root of a name that has the rest
    // of the path wins, and below a root only the first child of each name is followed.
    std::string objects;
    for (int i = 0; i < 12; ++i) objects += R"({"name": "Filler)" + std::to_string(i) + R"("},)";
    std::string children;
    for (int i = 0; i < 12; ++i) children += R"({"name": "Leaf)" + std::to_string(i) + R"("},)";
    assets.Write("scenes/Crowd.json", R"({"objects": [)" + objects + R"(
      {"name": "Twin"},
      {"name": "Twin", "children": [)" + children + R"({"name": "Leaf3", "children": [{"name": "Deep"}]}]},
      {"name": "Reader", "components": [
        {"type": "Station", "fields": {"seat": "/Twin/Leaf11"}},
        {"type": "Station", "fields": {"seat": "/Twin"}},
        {"type": "Station", "fields": {"seat": "/Twin/Leaf3/Deep"}},
        {"type": "Station", "fields": {"seat": "/Filler7"}}]}]})");
    test::LogCapture capture(*engine);
    ASSERT_TRUE(engine->Scenes().LoadScene("Crowd"));
    const auto stations = engine->Find("/Reader")->GetComponents<Station>();
    ASSERT_EQ(stations.size(), 4u);
    const auto& roots = engine->ActiveScene()->Roots();
    GameObject* firstTwin = roots[12].get();
    GameObject* secondTwin = roots[13].get();
    EXPECT_TRUE(stations[0]->seat == secondTwin->transform().Find("Leaf11")->GetGameObject());
    EXPECT_TRUE(stations[1]->seat == firstTwin);
    // The first Leaf3 has no Deep, and a later Leaf3 is not tried.
    EXPECT_EQ(stations[2]->seat, nullptr);
    EXPECT_TRUE(capture.Contains(LogType::Error, "no object at \"/Twin/Leaf3/Deep\""));
    EXPECT_TRUE(stations[3]->seat == roots[7].get());
}

TEST_F(SceneFiles, AsyncLoadHoldsAtNinetyPercentUntilAllowedAndKeepsPersistentObjects) {
    ASSERT_TRUE(engine->Scenes().LoadScene("Room"));
    engine->DontDestroyOnLoad(*engine->Find("/Chair"));
    std::vector<std::string> loaded;
    auto listener = engine->Scenes().AddSceneLoadedListener(
        [&](Scene& scene, LoadSceneMode) { loaded.push_back(scene.Name()); });
    auto operation = engine->Scenes().LoadSceneAsync("Hall");
    // Must come before the first Step, because a single step is enough to finish the load once
    // activation is allowed.
    operation->SetAllowSceneActivation(false);
    EXPECT_EQ(operation->Progress(), 0.0f);
    engine->Step();
    EXPECT_FLOAT_EQ(operation->Progress(), 0.9f);
    // Further frames must neither complete the load nor remove the old scene, whose Desk is still
    // found.
    engine->RunFrames(3);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_NE(engine->Find("/Desk"), nullptr);
    operation->SetAllowSceneActivation(true);
    engine->Step();
    EXPECT_TRUE(operation->IsDone());
    // The listener is called once, for the scene that was activated, and not while the load is
    // held.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Hall"}));
    EXPECT_EQ(engine->Find("/Desk"), nullptr);
    EXPECT_NE(engine->Find("/Hall"), nullptr);
    EXPECT_NE(engine->Find("/Chair"), nullptr);
    EXPECT_EQ(engine->ActiveScene()->Name(), "Hall");
    EXPECT_EQ(engine->Scenes().SceneNameAt(1), "Hall");
}

TEST_F(SceneFiles, BadFilesGiveOneLineNamingFileObjectAndField) {
    test::LogCapture capture(*engine);
    // The text breaks off after a comma, so parsing fails and nothing can be loaded. The engine
    // still has an active scene afterwards.
    assets.Write("scenes/Broken.json", R"({"objects": [ {"name": "A"}, )");
    EXPECT_FALSE(engine->Scenes().LoadScene("Broken"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "scenes/Broken.json: malformed JSON at offset"));
    EXPECT_NE(engine->ActiveScene(), nullptr);

    // Three bad fields, one good field and an unknown component type. These are errors inside a
    // well-formed scene, so the load reports each and still succeeds.
    assets.Write("scenes/Mistyped.json", R"({"objects": [{"name": "Desk", "components": [
        {"type": "Station", "fields": {"count": "seven", "region": "Nose", "speed": 2, "seat": "/Nowhere"}},
        {"type": "Unknown"}]}]})");
    // Drops the lines from the broken file so that the count below covers this load alone.
    capture.lines.clear();
    ASSERT_TRUE(engine->Scenes().LoadScene("Mistyped"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "scenes/Mistyped.json: /Desk: Station.count: expected a whole number, got a text"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "Station.region: expected one of Lips, Cheek, Eyes"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "Station.seat: no object at \"/Nowhere\""));
    EXPECT_TRUE(capture.Contains(LogType::Error, "unknown component type \"Unknown\""));
    // One error each for count, region, seat and the unknown type; the exact number rules out
    // repeated or follow-on messages.
    EXPECT_EQ(capture.Count(LogType::Error), 4);
    EXPECT_FLOAT_EQ(StationOn("/Desk")->speed, 2.0f);  // loading went on past the bad fields

    // Well-formed JSON whose root is an array, which fails the load as a whole, unlike a bad
    // field.
    assets.Write("scenes/NotAScene.json", R"([1, 2])");
    EXPECT_FALSE(engine->Scenes().LoadScene("NotAScene"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "expected a scene"));
}

TEST_F(SceneFiles, EntriesThatAreNotObjectsAreRefusedWithALineAndTheRestLoads) {
    struct Case {
        const char* what;
        const char* scene;
        const char* error;
    };
    for (const Case& c : std::vector<Case>{
             {"a component that is a number", R"({"objects": [{"name": "Desk", "components": [1, {"type": "Bell"}]}]})",
              "/Desk: components: each component needs a \"type\""},
             {"a component that is a text", R"({"objects": [{"name": "Desk", "components": ["Bell", {"type": "Bell"}]}]})",
              "/Desk: components: each component needs a \"type\""},
             {"an added entry that is a number",
              R"({"objects": [{"name": "Desk", "components": [{"type": "Bell"}]}, {"prefab": "Puff", "name": "Smoke", "add": [5]}]})",
              "/Smoke: add: each entry needs a \"path\" (text) and \"components\""},
             {"an added entry that is a list",
              R"({"objects": [{"name": "Desk", "components": [{"type": "Bell"}]}, {"prefab": "Puff", "name": "Smoke", "add": [[]]}]})",
              "/Smoke: add: each entry needs a \"path\" (text) and \"components\""}}) {
        SCOPED_TRACE(c.what);
        test::LogCapture capture(*engine);
        assets.Write("scenes/Odd.json", c.scene);
        engine->AssetFiles().ClearCache();
        ASSERT_TRUE(engine->Scenes().LoadScene("Odd"));
        EXPECT_TRUE(capture.Contains(LogType::Error, std::string("scenes/Odd.json: ") + c.error));
        EXPECT_EQ(capture.Count(LogType::Error), 1);
        ASSERT_NE(engine->Find("/Desk"), nullptr);
        EXPECT_NE(engine->Find("/Desk")->GetComponent<Bell>(), nullptr);
    }
    // A data asset file that holds a text, a number or a list.
    for (const char* text : {R"("Palette")", "7", R"([{"type": "Palette"}])"}) {
        SCOPED_TRACE(text);
        test::LogCapture capture(*engine);
        assets.Write("data/Odd.json", text);
        engine->AssetFiles().ClearCache();
        EXPECT_EQ(engine->Loaded().Load<Palette>("Odd").Get(), nullptr);
        EXPECT_TRUE(capture.Contains(LogType::Error, "data/Odd.json: expected a data asset"));
    }
}

TEST_F(SceneFiles, AssetNamesCannotLeaveTheAssetsFolder) {
    assets.Write("../outside.json", R"({"objects": []})");
    test::LogCapture capture(*engine);
    // Covers parent steps at the start and in the middle, an absolute path, a backslash, an empty
    // name, an empty segment and a dot segment.
    for (const char* name : {"../outside", "/etc/passwd", "a/../../outside", "a\\b", "", "a//b", "./x"}) {
        EXPECT_FALSE(Assets::IsValidName(name)) << name;
        EXPECT_FALSE(engine->Scenes().LoadScene(name)) << name;
    }
    // Subfolders and spaces remain allowed.
    EXPECT_TRUE(Assets::IsValidName("Levels/GameScene 1"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "Refused the asset name \"../outside\""));
}

TEST_F(SceneFiles, EventsCallDataSetMethodsByNameAndKeepThemWhenRuntimeListenersGo) {
    // The first call has no argument of its own and passes on the invoked value; the second always
    // passes 42.
    assets.Write("scenes/Bells.json", R"({"objects": [
        {"name": "Target", "components": [{"type": "Station"}]},
        {"name": "Bell", "components": [{"type": "Bell", "fields": {"onRing": {"calls": [
            {"target": "/Target", "method": "Ring"},
            {"target": "/Target", "method": "Ring", "argument": "int", "value": 42}]}}}]}]})");
    ASSERT_TRUE(engine->Scenes().LoadScene("Bells"));
    Bell* bell = engine->FindObjectOfType<Bell>();
    Station* target = StationOn("/Target");
    std::vector<int> heard;
    const auto id = bell->onRing.AddListener([&](int value) { heard.push_back(value); });
    // The id is not kept, so this listener can only go through RemoveAllListeners.
    bell->onRing.AddListener([&](int value) { heard.push_back(value * 10); });
    bell->onRing.Invoke(7);
    EXPECT_EQ(target->rings, (std::vector<int>{7, 42}));
    EXPECT_EQ(heard, (std::vector<int>{7, 70}));
    bell->onRing.RemoveListener(id);
    // Only the second listener is left, so 1 is heard once, as 10.
    bell->onRing.Invoke(1);
    EXPECT_EQ(heard, (std::vector<int>{7, 70, 10}));
    bell->onRing.RemoveAllListeners();
    bell->onRing.Invoke(2);
    EXPECT_EQ(heard.size(), 3u);
    // Each of the three invocations adds its value and then 42, the last one after
    // RemoveAllListeners: that call drops run-time listeners and leaves those from the file.
    EXPECT_EQ(target->rings, (std::vector<int>{7, 42, 1, 42, 2, 42}));

    // Reflected methods are named messages too.
    EXPECT_TRUE(target->GetGameObject()->SendMessage("Ring", 5));
    EXPECT_EQ(target->rings.back(), 5);
}

}  // namespace
}  // namespace blush
