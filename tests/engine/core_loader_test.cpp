// Scene files: what a good file builds and what a broken one says.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core_fixture.h"
#include "engine/core/json_text.h"
#include "engine/core/scene_loader.h"

namespace morva {
namespace {

using testing::FieldHolder;
using testing::Recorder;

// One text goes through settings, hierarchy, script fields with their references, and templates,
// and the checks below read the built world in that order. The loader itself is a temporary, so
// the world has to hold whatever is needed after the load.
TEST(SceneFile, BuildsObjectsFieldsReferencesAndTemplates) {
    World world;
    auto result = SceneLoader(world).LoadText(R"({
        // comments are allowed
        "settings": {"fog": true, "fogEnd": 12.5, "fogColor": "#102030", "quality": 2},
        "objects": [
          {"name": "House", "static": true, "children": [
             {"name": "Hall", "tag": "golv", "layer": 9, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
              "children": [{"name": "Lamp", "active": false}]}]},
          {"name": "Nav1", "position": [5, 0, 5]},
          {"name": "Brain", "components": [
             {"type": "Recorder", "label": "brain", "recordUpdates": false},
             {"type": "FieldHolder", "enabled": false, "speed": 1.5, "count": 3, "flag": true, "text": "hej",
              "size": [1, 2], "offset": [0, 0.786, 0], "turn": [0, 180, 0], "tint": [1, 0, 0, 0.5],
              "place": {"position": [1, 0, 0], "rotation": [0, 45, 0]},
              "target": "House/Hall/Lamp", "recorder": "Brain", "points": ["Nav1", "./Eye", null],
              "weights": [0.5, 2]}],
           "children": [{"name": "Eye"}]}
        ],
        "templates": [{"name": "TempNavObjects", "tag": "noiseobject"}]
    })", "fixture.json");
    ASSERT_TRUE(result.ok) << result.error;

    EXPECT_TRUE(world.renderSettings().fog);
    EXPECT_FLOAT_EQ(world.renderSettings().fogEnd, 12.5f);
    // The green byte of "#102030" is 0x20, or 32, and 32 / 255 is about 0.125; colour channels are
    // stored as 0 to 1.
    EXPECT_NEAR(world.renderSettings().fogColor.g, 0x20 / 255.0f, 1e-6);
    EXPECT_EQ(world.renderSettings().quality, 2);

    GameObject* hall = world.Find("House/Hall");
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->tag(), "golv");
    EXPECT_EQ(hall->layer(), 9);
    EXPECT_TRUE(world.Find("House")->isStatic());
    EXPECT_EQ(hall->transform().localScale(), Vec3(2, 2, 2));
    EXPECT_NEAR(hall->transform().eulerAngles().y, 90, 1e-3);
    // Lamp is inactive, so Find misses it, yet the reference checked further down still reaches it
    // by its path.
    EXPECT_EQ(world.Find("Lamp"), nullptr);

    auto* holder = world.Find("Brain")->GetComponent<FieldHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(holder->enabled());
    EXPECT_FLOAT_EQ(holder->speed, 1.5f);
    EXPECT_EQ(holder->count, 3);
    EXPECT_TRUE(holder->flag);
    EXPECT_EQ(holder->text, "hej");
    EXPECT_EQ(holder->size, Vec2(1, 2));
    EXPECT_FLOAT_EQ(holder->offset.y, 0.786f);
    // The field is a Quat, so the written degrees go through a conversion and back and need a
    // tolerance.
    EXPECT_NEAR(holder->turn.EulerAngles().y, 180, 1e-3);
    EXPECT_FLOAT_EQ(holder->tint.a, 0.5f);
    EXPECT_NEAR(holder->place.rotation.EulerAngles().y, 45, 1e-3);
    EXPECT_EQ(holder->target.get(), world.FindIncludingInactive("Lamp"));
    // The file names an object, and the loader picks the component of the field's type on it. Here
    // that is the Recorder on the same object as the holder.
    EXPECT_EQ(holder->recorder.get(), world.Find("Brain")->GetComponent<Recorder>());
    // Must stop the test on failure, since the lines below index into the list.
    ASSERT_EQ(holder->points.size(), 3u);
    EXPECT_EQ(holder->points[0].get(), world.Find("Nav1"));
    // "./Eye" starts from the object that holds the script, so it finds Brain's own child.
    EXPECT_EQ(holder->points[1].get(), world.Find("Brain/Eye"));
    // A null keeps its place in the list as an empty reference instead of being dropped.
    EXPECT_FALSE(holder->points[2]);
    EXPECT_EQ(holder->weights, (std::vector<float>{0.5f, 2}));

    // Templates are not in the scene, but copies of them are.
    EXPECT_EQ(world.Find("TempNavObjects"), nullptr);
    GameObject* tmpl = world.FindTemplate("TempNavObjects");
    ASSERT_NE(tmpl, nullptr);
    GameObject* copy = world.Instantiate(*tmpl, {0, 0, 0}, Quat());
    // A copy gets "(Clone)" added to its name, so it does not answer to the template's name.
    EXPECT_EQ(world.Find("TempNavObjects(Clone)"), copy);
    // Template and copy carry the same tag; only the copy may be found, as the template is outside
    // the scene.
    EXPECT_EQ(world.FindWithTag("noiseobject"), copy);
}

// One broken file and the words its error must contain. The message is compared as a fragment, so
// a case can leave out the file name, which the test checks for itself, and any wording it does
// not care about.
struct BrokenCase {
    const char* what;
    const char* text;
    const char* message;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of BrokenCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what << ": " << c.text; }

// The case's description as a test name: letters and digits kept, the rest '_'.
std::string BrokenCaseName(const ::testing::TestParamInfo<BrokenCase>& info) {
    // gtest accepts only letters, digits and underscores here and needs each name to be unique
    // within its group. "not json" becomes "not_json"; two descriptions that differ only in
    // punctuation would collide. The cast matters because isalnum is undefined for negative char
    // values.
    std::string name = info.param.what;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// Three groups feed this suite: Cases, UnusedAssets and WholeNumbers. Numbers in the last are
// chosen so that cutting them to 32 bits would give an acceptable value: 4294967301 is 2^32 + 5
// and would pass as layer 5, and 4294967298 would pass as quality 2. Such a case fails if a check
// runs after the narrowing.
class BrokenSceneFile : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenSceneFile, FailsWithFileObjectAndFieldAndBuildsNothing) {
    World world;
    auto result = SceneLoader(world).LoadText(GetParam().text, "scenes/Broken.json");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(GetParam().message), std::string::npos) << "got: " << result.error;
    // rfind from position 0 equal to 0 means the message starts with the file name.
    EXPECT_EQ(result.error.rfind("scenes/Broken.json: ", 0), 0u) << result.error;
    // Holds also where good objects stand next to the bad part, as the two doors do in the
    // "ambiguous name" case: a file is taken whole or not at all.
    EXPECT_EQ(world.objectCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSceneFile,
    ::testing::Values(
        BrokenCase{"not json", R"({"objects": [}")", "not valid JSON near line 1"},
        BrokenCase{"not an object", R"([1, 2])", "must be a JSON object"},
        BrokenCase{"no objects", R"({"settings": {}})", "\"objects\" must be an array"},
        BrokenCase{"unknown top-level key", R"({"objects": [], "object": []})", "unknown top-level key \"object\""},
        BrokenCase{"object without name", R"({"objects": [{"tag": "x"}]})", "an object has no \"name\""},
        BrokenCase{"unknown object key", R"({"objects": [{"name": "A", "postion": [0,0,0]}]})",
                   "object \"A\": unknown key \"postion\""},
        BrokenCase{"bad position", R"({"objects": [{"name": "A", "position": [0, 0]}]})",
                   "object \"A\", field \"position\": expected [x, y, z] in metres, got [0,0]"},
        BrokenCase{"bad layer", R"({"objects": [{"name": "A", "layer": 40}]})",
                   "object \"A\", field \"layer\": expected a layer 0 to 31, got 40"},
        BrokenCase{"unknown script",
                   R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
                   "object \"A/B\": unknown script \"Nope\""},
        BrokenCase{"component without type", R"({"objects": [{"name": "A", "components": [{"speed": 1}]}]})",
                   "object \"A\": a component has no \"type\""},
        BrokenCase{"unknown field",
                   R"({"objects": [{"name": "A", "components": [{"type": "FieldHolder", "sped": 1}]}]})",
                   "object \"A\", component \"FieldHolder\", field \"sped\": unknown field (known: speed, count"},
        BrokenCase{"wrong type",
                   R"({"objects": [{"name": "A", "components": [{"type": "FieldHolder", "speed": "fast"}]}]})",
                   "component \"FieldHolder\", field \"speed\": expected a number, got \"fast\""},
        BrokenCase{"fraction for an int",
                   R"({"objects": [{"name": "A", "components": [{"type": "FieldHolder", "count": 1.5}]}]})",
                   "field \"count\": expected a whole number, got 1.5"},
        BrokenCase{"bad colour",
                   R"({"objects": [{"name": "A", "components": [{"type": "FieldHolder", "tint": "#12"}]}]})",
                   "field \"tint\": expected a colour"},
        BrokenCase{"reference to no object",
                   R"({"objects": [{"name": "A", "components": [{"type": "FieldHolder", "target": "Nav99"}]}]})",
                   "object \"A\", component \"FieldHolder\", field \"target\": no object \"Nav99\""},
        BrokenCase{"bad path",
                   R"({"objects": [{"name": "A", "components": [{"type": "FieldHolder", "target": "A/Missing"}]}]})",
                   "field \"target\": no object at path \"A/Missing\""},
        BrokenCase{"ambiguous name",
                   R"({"objects": [{"name": "Door"}, {"name": "Door"},
                       {"name": "A", "components": [{"type": "FieldHolder", "target": "Door"}]}]})",
                   "name \"Door\" is not unique (2 objects)"},
        BrokenCase{"component reference to an object without it",
                   R"({"objects": [{"name": "B"}, {"name": "A", "components": [{"type": "FieldHolder", "recorder": "B"}]}]})",
                   "field \"recorder\": object \"B\" has no Recorder"},
        BrokenCase{"bad array item",
                   R"({"objects": [{"name": "A", "components": [{"type": "FieldHolder", "weights": [1, "x"]}]}]})",
                   "field \"weights\": item 1: expected a number"},
        BrokenCase{"bad setting", R"({"settings": {"quality": 5}, "objects": []})",
                   "settings, field \"quality\": expected a quality level 0 to 2, got 5"},
        BrokenCase{"number beyond a double", "{\"objects\": [\n{\"name\": \"A\", \"position\": [1e309, 0, 0]}]}",
                   "near line 2: the number 1e309 is beyond the range of numbers"},
        BrokenCase{"negative number beyond a double", R"({"objects": [{"name": "A", "scale": -1e309}]})",
                   "the number -1e309 is beyond the range of numbers"},
        BrokenCase{"number beyond a float in a float field",
                   R"({"objects": [{"name": "A", "components": [{"type": "FieldHolder", "speed": 1e39}]}]})",
                   "field \"speed\": expected a number, got 1e+39 (a number beyond the range of a float"},
        BrokenCase{"number beyond a float in a vector",
                   R"({"objects": [{"name": "A", "position": [0, -1e39, 0]}]})",
                   "object \"A\", field \"position\": expected [x, y, z] in metres, got [0,-1e+39,0] (a number beyond"},
        BrokenCase{"number beyond a float in a setting", R"({"settings": {"fogEnd": 1e39}, "objects": []})",
                   "settings, field \"fogEnd\": expected a number of metres"},
        BrokenCase{"key written twice", "{\"objects\": [{\"name\": \"A\",\n \"tag\": \"x\", \"tag\": \"y\"}]}",
                   "near line 2: the key \"tag\" is written twice in one object"},
        BrokenCase{"escaped key written twice", R"({"objects": [], "obj\u0065cts": []})",
                   "the key \"objects\" is written twice"},
        BrokenCase{"reference to the object itself with ./",
                   R"({"objects": [{"name": "A", "components": [{"type": "FieldHolder", "target": "./"}]}]})",
                   "field \"target\": the path \"./\" has an empty part"},
        BrokenCase{"reference ending in a slash",
                   R"({"objects": [{"name": "House", "components": [{"type": "FieldHolder", "target": "House/"}]}]})",
                   "field \"target\": the path \"House/\" has an empty part"},
        BrokenCase{"reference with an empty part",
                   R"({"objects": [{"name": "House", "children": [{"name": "Hall"}],
                       "components": [{"type": "FieldHolder", "target": "House//Hall"}]}]})",
                   "field \"target\": the path \"House//Hall\" has an empty part"},
        BrokenCase{"reference from the root slash",
                   R"({"objects": [{"name": "House", "components": [{"type": "FieldHolder", "target": "/House"}]}]})",
                   "field \"target\": the path \"/House\" has an empty part"}),
    BrokenCaseName);

// Every asset definition in the file is checked at load, used or not.
INSTANTIATE_TEST_SUITE_P(
    UnusedAssets, BrokenSceneFile,
    ::testing::Values(
        BrokenCase{"clip with a bad length", R"({"assets": {"clip": {"Creak": {"length": "long", "curves": []}}}, "objects": []})",
                   "assets, clip \"Creak\": \"length\" must be a number"},
        BrokenCase{"clip with a bad key", R"({"assets": {"clip": {"Swing": {"curves": [{"path": "Hinge", "rotation": [[0, 0, 0, 0], [1, 0, 90]]}]}}}, "objects": []})",
                   "assets, clip \"Swing\": curve 0"},
        BrokenCase{"sound with an unknown wave", R"({"assets": {"sound": {"Hum": {"synth": "tone", "wave": "organ"}}}, "objects": []})",
                   "assets, sound \"Hum\": "},
        BrokenCase{"texture too small", R"({"assets": {"texture": {"Boards": {"generate": "wood", "size": 2}}}, "objects": []})",
                   "assets, texture \"Boards\": texture \"Boards\", field \"size\""},
        BrokenCase{"material with a bad colour", R"({"assets": {"material": {"Paint": {"color": "red"}}}, "objects": []})",
                   "assets, material \"Paint\": material \"Paint\""},
        BrokenCase{"sprite with an unknown key", R"({"assets": {"sprite": {"Icon": {"texture": "wood", "size": 3}}}, "objects": []})",
                   "assets, sprite \"Icon\": sprite \"Icon\": unknown key \"size\""}),
    BrokenCaseName);

// Whole numbers are checked on the value as written, before any narrowing to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    WholeNumbers, BrokenSceneFile,
    ::testing::Values(
        BrokenCase{"layer past 32 bits", R"({"objects": [{"name": "A", "layer": 4294967301}]})",
                   "object \"A\", field \"layer\": expected a layer 0 to 31, got 4294967301"},
        BrokenCase{"negative layer past 32 bits", R"({"objects": [{"name": "A", "layer": -4294967291}]})",
                   "object \"A\", field \"layer\": expected a layer 0 to 31"},
        BrokenCase{"quality past 32 bits", R"({"settings": {"quality": 4294967298}, "objects": []})",
                   "settings, field \"quality\": expected a quality level 0 to 2, got 4294967298"},
        BrokenCase{"int field past 32 bits",
                   R"({"objects": [{"name": "A", "components": [{"type": "FieldHolder", "count": 4294967297}]}]})",
                   "component \"FieldHolder\", field \"count\": expected a whole number in the 32-bit range"},
        BrokenCase{"int field past 64 bits",
                   R"({"objects": [{"name": "A", "components": [{"type": "FieldHolder", "count": 18446744073709551617}]}]})",
                   "field \"count\""},
        BrokenCase{"render queue past 32 bits",
                   R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "materials": [{"queue": 4294969296}]}]}]})",
                   "queue"}),
    BrokenCaseName);

TEST(SceneFile, ReportsEveryProblemOfAFileAtOnce) {
    World world;
    auto result = SceneLoader(world).LoadText(
        R"({"objects": [{"name": "A", "components": [{"type": "FieldHolder", "speed": "x", "count": "y"}]},
                        {"name": "B", "components": [{"type": "Missing"}]}]})",
        "f.json");
    ASSERT_FALSE(result.ok);
    // Two line breaks separate three messages: the bad "speed", the bad "count" and, in the next
    // object, the unknown script. One wrong field must not end the search.
    EXPECT_EQ(std::count(result.error.begin(), result.error.end(), '\n'), 2) << result.error;
}

// A nest of `depth` arrays around `inner`.
std::string Nested(int depth, const std::string& inner) {
    // Nested(2, "1") gives "[[1]]"; with an empty inner text the innermost array is "[]".
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

TEST(SceneFile, RefusesNestingBeyondTheLimitBeforeBuildingAnything) {
    // 300 is just past the limit; a million would need about as many stack frames from a parser
    // that calls itself per level, so the refusal has to come before any such descent.
    for (int depth : {300, 60000, 1000000}) {
        World world;
        std::string text = "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"FieldHolder\", \"speed\": " +
                           Nested(depth, "1") + "}]}]}";
        auto result = SceneLoader(world).LoadText(text, "deep.json");
        ASSERT_FALSE(result.ok);
        // The message gives a line and no object or field, since the text is turned down before
        // objects are looked at.
        EXPECT_NE(result.error.find("deep.json: near line 1: arrays and objects nest deeper than 256 levels"),
                  std::string::npos) << result.error.substr(0, 200);
        EXPECT_EQ(world.objectCount(), 0u);
    }
    // An asset definition nests as deep as any value.
    World world;
    auto result = SceneLoader(world).LoadText(
        "{\"assets\": {\"clip\": {\"Deep\": " + Nested(1000000, "") + "}}, \"objects\": []}", "asset.json");
    ASSERT_FALSE(result.ok);
    EXPECT_NE(result.error.find("nest deeper than 256"), std::string::npos) << result.error.substr(0, 200);
}

TEST(SceneFile, QuotesOnlyAShortExcerptOfAWrongValue) {
    World world;
    // Just within the nesting limit, and long: the message shows its start only.
    std::string deep = Nested(250, "\"" + std::string(100000, 'x') + "\"");
    std::string wide = "[1";
    for (int i = 0; i < 100000; ++i) wide += ",1";
    wide += "]";
    std::string letters;
    for (int i = 0; i < 1000; ++i) letters += "å€";  // two- and three-byte characters: cuts must fall between them
    // Each value is wrong for a bool and far too long to quote. The deep one reaches the field
    // check because its 250 arrays sit inside five levels (the file, "objects", the object,
    // "components" and the component): 255 in all, one under the limit of 256.
    for (const std::string& value : {deep, wide, "\"" + std::string(100000, 'y') + "\"", "\"" + letters + "\""}) {
        auto result = SceneLoader(world).LoadText(
            "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"FieldHolder\", \"flag\": " + value + "}]}]}",
            "long.json");
        ASSERT_FALSE(result.ok);
        EXPECT_NE(result.error.find("field \"flag\": expected true or false, got "), std::string::npos) << result.error;
        // Bounds the whole message, with file, object and field names included, so the quoted part
        // must be shorter still.
        EXPECT_LT(result.error.size(), 200u) << result.error;
        EXPECT_NE(result.error.find("…"), std::string::npos) << result.error;
        // dump() throws on a string that is not valid UTF-8, so this catches a cut through the
        // middle of a character.
        EXPECT_NO_THROW((void)nlohmann::json(result.error).dump()) << "the message is valid UTF-8";
    }
}

TEST(SceneFile, AnObjectWithAHugeNameIsNamedByBothEndsOfItsPath) {
    World world;
    const std::string name = "Hall" + std::string(5u << 20, 'a') + "Door";
    auto result = SceneLoader(world).LoadText(
        "{\"objects\": [{\"name\": \"" + name + "\", \"tagg\": 1, \"layer\": 99}]}", "huge.json");
    ASSERT_FALSE(result.ok);
    // Two problems are reported and each names the object, so the limit covers two shortened
    // paths.
    EXPECT_LT(result.error.size(), 4000u);
    EXPECT_NE(result.error.find("object \"Hallaaa"), std::string::npos) << result.error.substr(0, 200);
    EXPECT_NE(result.error.find("aaa…aaa"), std::string::npos) << result.error.substr(0, 200);
    // The end of the path is kept along with its start, as the last part is what tells one nested
    // object from another.
    EXPECT_NE(result.error.find("aaaDoor\": unknown key \"tagg\""), std::string::npos) << result.error.substr(0, 200);
    EXPECT_NE(result.error.find("aaaDoor\", field \"layer\""), std::string::npos) << result.error.substr(0, 200);
}

TEST(SceneFile, LoadsAChainOfChildrenAsDeepAsTheNestingAllowsWithItsPath) {
    // Each level of children takes two levels of nesting: the object and its "children" array.
    const int levels = (json_text::kMaxDepth - 5) / 2;  // around them: the file, "objects", the leaf and its component
    std::string text = "{\"objects\": [";
    for (int i = 0; i < levels; ++i) text += "{\"name\": \"L" + std::to_string(i) + "\", \"children\": [";
    // The target "./" has an empty part and is refused, which gets the loader to print the leaf's
    // path.
    text += "{\"name\": \"Leaf\", \"components\": [{\"type\": \"FieldHolder\", \"target\": \"./\"}]}";
    for (int i = 0; i < levels; ++i) text += "]}";
    text += "]}";
    World world;
    auto result = SceneLoader(world).LoadText(text, "chain.json");
    // The one error names the leaf by its whole path, built once from the root.
    ASSERT_FALSE(result.ok);
    std::string path = "L0";
    for (int i = 1; i < levels; ++i) path += "/L" + std::to_string(i);
    EXPECT_NE(result.error.find("object \"" + path + "/Leaf\", component \"FieldHolder\", field \"target\""),
              std::string::npos) << result.error.substr(0, 300);

    // The 4 is the length of "./" with its quotes, so null goes in as a bare word and the
    // reference is simply empty. The same world can take the second load because the failed one
    // built nothing.
    text.replace(text.find("\"./\""), 4, "null");
    result = SceneLoader(world).LoadText(text, "chain.json");
    ASSERT_TRUE(result.ok) << result.error.substr(0, 300);
    GameObject* leaf = world.FindIncludingInactive("Leaf");
    ASSERT_NE(leaf, nullptr);
    // The path of the built object has to match the one in the error, from the root down to the
    // leaf.
    EXPECT_EQ(leaf->Path(), path + "/Leaf");
    EXPECT_TRUE(leaf->activeInHierarchy());
}

TEST(SceneFile, AJsonErrorOfALaterLoadIsAnOrdinaryLoadError) {
    // The game itself loads the next scene at the end of a frame (the splash loading the menu).
    auto dir = std::filesystem::temp_directory_path() / ("morva-later-load-" + std::to_string(::getpid()));
    // LoadScene("Next") is expected to read scenes/Next.json below the content folder, so the file
    // has to lie exactly here.
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Next.json") << "{\"objects\": [\n{\"name\": \"A\", \"position\": [1e309, 0, 0]}]}";
    {
        // The inner block ends the world before its folder is deleted.
        World world;
        world.SetContentDir(dir.string());
        LogCapture log;
        world.LoadScene("Next");
        // LoadScene gives back no result here; the load happens as this frame ends, and its
        // failure has to be read from lastLoadError.
        world.Step(World::kFixedDeltaTime);
        EXPECT_NE(world.lastLoadError().find("Next.json: near line 2: the number 1e309"), std::string::npos)
            << world.lastLoadError();
        EXPECT_EQ(world.objectCount(), 0u);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace morva
