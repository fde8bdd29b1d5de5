// Scene files: what a good file builds and what a broken one says.
#include <gtest/gtest.h>

#include "core_test_scripts.h"
#include "engine/core/scene_loader.h"

namespace morva {
namespace {

using testing::FieldHolder;
using testing::Recorder;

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
    EXPECT_NEAR(world.renderSettings().fogColor.g, 0x20 / 255.0f, 1e-6);
    EXPECT_EQ(world.renderSettings().quality, 2);

    GameObject* hall = world.Find("House/Hall");
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->tag(), "golv");
    EXPECT_EQ(hall->layer(), 9);
    EXPECT_TRUE(world.Find("House")->isStatic());
    EXPECT_EQ(hall->transform().localScale(), Vec3(2, 2, 2));
    EXPECT_NEAR(hall->transform().eulerAngles().y, 90, 1e-3);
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
    EXPECT_NEAR(holder->turn.EulerAngles().y, 180, 1e-3);
    EXPECT_FLOAT_EQ(holder->tint.a, 0.5f);
    EXPECT_NEAR(holder->place.rotation.EulerAngles().y, 45, 1e-3);
    EXPECT_EQ(holder->target.get(), world.FindIncludingInactive("Lamp"));
    EXPECT_EQ(holder->recorder.get(), world.Find("Brain")->GetComponent<Recorder>());
    ASSERT_EQ(holder->points.size(), 3u);
    EXPECT_EQ(holder->points[0].get(), world.Find("Nav1"));
    EXPECT_EQ(holder->points[1].get(), world.Find("Brain/Eye"));
    EXPECT_FALSE(holder->points[2]);
    EXPECT_EQ(holder->weights, (std::vector<float>{0.5f, 2}));

    // Templates are not in the scene, but copies of them are.
    EXPECT_EQ(world.Find("TempNavObjects"), nullptr);
    GameObject* tmpl = world.FindTemplate("TempNavObjects");
    ASSERT_NE(tmpl, nullptr);
    GameObject* copy = world.Instantiate(*tmpl, {0, 0, 0}, Quat());
    EXPECT_EQ(world.Find("TempNavObjects(Clone)"), copy);
    EXPECT_EQ(world.FindWithTag("noiseobject"), copy);
}

struct BrokenCase {
    const char* what;
    const char* text;
    const char* message;
};

class BrokenSceneFile : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenSceneFile, FailsWithFileObjectAndFieldAndBuildsNothing) {
    World world;
    auto result = SceneLoader(world).LoadText(GetParam().text, "scenes/Broken.json");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(GetParam().message), std::string::npos) << "got: " << result.error;
    EXPECT_EQ(result.error.rfind("scenes/Broken.json: ", 0), 0u) << result.error;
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
                   "settings, field \"quality\": expected a quality level 0 to 2, got 5"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(SceneFile, ReportsEveryProblemOfAFileAtOnce) {
    World world;
    auto result = SceneLoader(world).LoadText(
        R"({"objects": [{"name": "A", "components": [{"type": "FieldHolder", "speed": "x", "count": "y"}]},
                        {"name": "B", "components": [{"type": "Missing"}]}]})",
        "f.json");
    ASSERT_FALSE(result.ok);
    EXPECT_EQ(std::count(result.error.begin(), result.error.end(), '\n'), 2) << result.error;
}

}  // namespace
}  // namespace morva
