// Fixed parts merged into few draws: static parts of one room that look the
// same are one draw per set of lights and look exactly as when drawn one by
// one; rooms, materials and lights keep them apart; a part that moves, is
// hidden, destroyed, reshaped or repainted leaves its batch and shows its change.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_module.h"
#include "engine/render/static_batches.h"
#include "tests/engine/render_gl_fixture.h"

namespace morva {
namespace {

using testing::GlTest;

// A box of `size` metres at `x`, in its room.
struct Part {
    float x;
    std::string size;
    std::string colour = "[0.8, 0.3, 0.2]";
    std::string extra = "";  // more material fields
};

std::string PartJson(const std::string& name, const Part& p, bool isStatic) {
    return R"({ "name": ")" + name + R"(", "static": )" + (isStatic ? "true" : "false") + R"(, "position": [)" +
           std::to_string(p.x) + R"(, 0, 6], "components": [ { "type": "MeshRenderer", "mesh": "box", "size": )" +
           p.size + R"(, "materials": [ { "color": )" + p.colour + p.extra + " } ] } ] }";
}

// A house of rooms, each with its parts, under one lamp, seen from the front.
std::string House(const std::vector<std::vector<Part>>& rooms, bool isStatic) {
    std::string floor;
    for (size_t r = 0; r < rooms.size(); ++r) {
        std::string parts;
        for (size_t i = 0; i < rooms[r].size(); ++i)
            parts += (i ? ", " : "") + PartJson("Part" + std::to_string(i), rooms[r][i], isStatic);
        floor += std::string(r ? ", " : "") + R"({ "name": "Room)" + std::to_string(r) + R"(", "children": [ )" +
                 parts + " ] }";
    }
    return R"({ "settings": { "ambient": [0.1, 0.1, 0.1] }, "objects": [
        { "name": "Main Camera", "tag": "MainCamera", "components": [
            { "type": "Camera", "fieldOfView": 60, "farClipPlane": 50, "backgroundColor": [0, 0, 0] } ] },
        { "name": "Lamp", "position": [0, 2, 3], "components": [ { "type": "Light", "range": 12 } ] },
        { "name": "House", "children": [ { "name": "Floor", "children": [ )" + floor + " ] } ] } ] }";
}

// Four boxes of different sizes (no two share a mesh) that look the same.
std::vector<Part> FourBoxes() {
    return {{-2.4f, "[0.6, 0.6, 0.6]"}, {-0.8f, "[0.7, 0.5, 0.6]"}, {0.8f, "[0.5, 0.8, 0.5]"}, {2.4f, "[0.6, 0.4, 0.9]"}};
}

class StaticBatching : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        SetQualityLevel(world, 0);  // no depth pass: one draw per batch run
    }

    // Every part of the house stops being static: from then on each is drawn on its own.
    void UnbatchAll() {
        std::function<void(GameObject&)> walk = [&](GameObject& o) {
            o.SetStatic(false);
            for (GameObject* c : o.children()) walk(*c);
        };
        walk(*world.Find("House"));
    }

    // Draws the frame, then the same frame with every part drawn on its own, and checks they look the same.
    int DrawAndCompareWithPartsAlone() {
        Draw();
        const int draws = renderer->stats().drawCalls;
        const std::vector<uint8_t> batched = pixels;
        UnbatchAll();
        Draw();
        size_t off = 0, lit = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(pixels[i + c]) - int(batched[i + c])));
            off += d > 2;
            lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 30;
        }
        EXPECT_GT(lit, pixels.size() / 4 / 200) << "the parts are in view";
        EXPECT_EQ(off, 0u) << "pixels that differ from the parts drawn one by one";
        return draws;
    }

    Color AtWorld(Vec3 p) { return At(world.Find("Main Camera")->GetComponent<Camera>()->WorldToScreenPoint(p)); }
    MeshRenderer& Renderer(const std::string& path) { return *world.Find(path)->GetComponent<MeshRenderer>(); }
};

TEST_F(StaticBatching, StaticPartsOfOneRoomThatLookTheSameAreOneDrawAndLookAsDrawnOneByOne) {
    Load(House({FourBoxes()}, true));
    EXPECT_EQ(DrawAndCompareWithPartsAlone(), 1);
    EXPECT_EQ(renderer->stats().drawCalls, 4) << "the same boxes, no longer static, each drawn on its own";
}

TEST_F(StaticBatching, PartsThatAreNotStaticAreDrawnOneByOne) {
    Load(House({FourBoxes()}, false));
    Draw();
    EXPECT_EQ(renderer->stats().drawCalls, 4);
    EXPECT_EQ(renderer->stats().objectsDrawn, 4);
}

struct ApartCase {
    const char* name;
    std::vector<std::vector<Part>> rooms;
    int draws;
};
void PrintTo(const ApartCase& c, std::ostream* os) { *os << c.name; }

class StaticBatchesApart : public StaticBatching, public ::testing::WithParamInterface<ApartCase> {};

// Batches never reach into another room, never mix looks, and a run has one set of lights.
TEST_P(StaticBatchesApart, DrawApartAndLookAsDrawnOneByOne) {
    const ApartCase& c = GetParam();
    Load(House(c.rooms, true));
    EXPECT_EQ(DrawAndCompareWithPartsAlone(), c.draws);
}

const std::string kGreen = "[0.2, 0.8, 0.3]";

INSTANTIATE_TEST_SUITE_P(
    Rooms, StaticBatchesApart,
    ::testing::Values(
        ApartCase{"two_rooms", {{{-2.4f, "[0.6, 0.6, 0.6]"}, {-0.8f, "[0.7, 0.5, 0.6]"}},
                                {{0.8f, "[0.5, 0.8, 0.5]"}, {2.4f, "[0.6, 0.4, 0.9]"}}}, 2},
        ApartCase{"two_colours", {{{-2.4f, "[0.6, 0.6, 0.6]"}, {-0.8f, "[0.7, 0.5, 0.6]", kGreen},
                                   {0.8f, "[0.5, 0.8, 0.5]"}, {2.4f, "[0.6, 0.4, 0.9]", kGreen}}}, 2},
        ApartCase{"glowing_one", {{{-2.4f, "[0.6, 0.6, 0.6]"}, {-0.8f, "[0.7, 0.5, 0.6]", "[0.8, 0.3, 0.2]",
                                   R"(, "emission": [0.3, 0.1, 0])"}, {0.8f, "[0.5, 0.8, 0.5]"}}}, 2},
        ApartCase{"see_through_ones_alone", {{{-2.4f, "[0.6, 0.6, 0.6]"}, {-0.8f, "[0.7, 0.5, 0.6]",
                                   "[0.8, 0.3, 0.2, 0.5]", R"(, "shader": "transparent")"},
                                   {0.8f, "[0.5, 0.8, 0.5]", "[0.8, 0.3, 0.2, 0.5]", R"(, "shader": "transparent")"},
                                   {2.4f, "[0.6, 0.4, 0.9]"}}}, 3}),
    [](const ::testing::TestParamInfo<ApartCase>& info) { return std::string(info.param.name); });

// Parts of one room lit by different lamps: one draw per set of lights, each part lit as alone.
TEST_F(StaticBatching, PartsOfOneRoomUnderDifferentLampsDrawOncePerSetOfLights) {
    Load(House({FourBoxes()}, true));
    // A short lamp over each end: the left two get one, the right two the other.
    for (float x : {-1.6f, 1.6f}) {
        GameObject* lamp = world.CreateObject("EndLamp");
        lamp->transform().SetPosition({x, 1.2f, 5});
        Light* l = lamp->AddComponent<Light>();
        l->range = 2.2f;
    }
    world.Find("Lamp")->SetActive(false);
    EXPECT_EQ(DrawAndCompareWithPartsAlone(), 2);
}

struct ChangeCase {
    const char* name;
    std::function<void(World&)> change;
    int drawsAfter;  // the batch of the others, and the changed part on its own if it is still seen
    Vec3 lookAt;     // a point that shows the change
    bool litAfter;   // whether something is drawn there after the change
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class StaticBatchChanges : public StaticBatching, public ::testing::WithParamInterface<ChangeCase> {};

// A part that changes leaves its batch: the frame shows the change and
// looks as if every part were drawn on its own; the others stay one draw.
TEST_P(StaticBatchChanges, APartThatChangesLeavesItsBatchAndShowsTheChange) {
    const ChangeCase& c = GetParam();
    Load(House({FourBoxes()}, true));
    Draw();
    ASSERT_EQ(renderer->stats().drawCalls, 1);
    const bool litBefore = Brightness(AtWorld(c.lookAt)) > 0.05f;
    ASSERT_NE(litBefore, c.litAfter) << "the point shows the change";
    c.change(world);
    world.Step(World::kFixedDeltaTime);  // a destroyed part goes at the end of the step
    Draw();
    EXPECT_EQ(Brightness(AtWorld(c.lookAt)) > 0.05f, c.litAfter) << "the change is seen";
    EXPECT_EQ(DrawAndCompareWithPartsAlone(), c.drawsAfter);
}

const char* kFirst = "House/Floor/Room0/Part0";

INSTANTIATE_TEST_SUITE_P(
    Changes, StaticBatchChanges,
    ::testing::Values(
        ChangeCase{"moved", [](World& w) { w.Find(kFirst)->transform().SetPosition({-2.4f, 1.5f, 6}); }, 2,
                   {-2.4f, 1.5f, 6}, true},
        ChangeCase{"hidden", [](World& w) { w.Find(kFirst)->SetActive(false); }, 1, {-2.4f, 0, 6}, false},
        ChangeCase{"destroyed", [](World& w) { Destroy(w.Find(kFirst)); }, 1, {-2.4f, 0, 6}, false},
        ChangeCase{"renderer_off", [](World& w) { w.Find(kFirst)->GetComponent<MeshRenderer>()->SetEnabled(false); }, 1,
                   {-2.4f, 0, 6}, false},
        ChangeCase{"reshaped", [](World& w) { w.Find(kFirst)->GetComponent<MeshRenderer>()->size = {0.6f, 2.4f, 0.6f}; },
                   2, {-2.4f, 1.0f, 6}, true},
        ChangeCase{"repainted_black",
                   [](World& w) { w.Find(kFirst)->GetComponent<MeshRenderer>()->material().color = Color::Black(); }, 2,
                   {-2.4f, 0, 6}, false}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST_F(StaticBatching, APartBackInViewAfterLeavingStaysOnItsOwnAndANewStaticPartJoins) {
    Load(House({FourBoxes()}, true));
    Draw();
    GameObject* first = world.Find(kFirst);
    first->SetActive(false);
    Draw();
    first->SetActive(true);
    Draw();
    EXPECT_EQ(renderer->stats().drawCalls, 2) << "the three still batched, and the one that left";
    EXPECT_GT(Brightness(AtWorld({-2.4f, 0, 6})), 0.05f);
    // A static part appearing later in the room joins the others' batch.
    GameObject* late = world.CreateObject("Late");
    late->SetStatic(true);
    late->transform().SetParent(&world.Find("House/Floor/Room0")->transform(), false);
    late->transform().SetPosition({0, 1.4f, 6});
    auto* r = late->AddComponent<MeshRenderer>();
    r->size = {0.5f, 0.5f, 0.5f};
    r->material().color = {0.8f, 0.3f, 0.2f, 1};
    Draw();
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    EXPECT_GT(Brightness(AtWorld({0, 1.4f, 6})), 0.05f);
}

TEST(BatchRooms, ARoomIsTwoLevelsBelowARootAndHigherPartsBelongToTheirParent) {
    World world;
    world.MakeCurrent();
    GameObject* house = world.CreateObject("House");
    GameObject* storey = world.CreateObject("Storey");
    GameObject* hall = world.CreateObject("Hall");
    GameObject* lamp = world.CreateObject("Lamp");
    GameObject* shade = world.CreateObject("Shade");
    GameObject* wall = world.CreateObject("Wall");
    storey->transform().SetParent(&house->transform());
    hall->transform().SetParent(&storey->transform());
    lamp->transform().SetParent(&hall->transform());
    shade->transform().SetParent(&lamp->transform());
    wall->transform().SetParent(&storey->transform());
    EXPECT_EQ(&BatchRoomOf(*shade), hall);
    EXPECT_EQ(&BatchRoomOf(*lamp), hall);
    EXPECT_EQ(&BatchRoomOf(*hall), storey) << "the room's own renderer belongs to its storey";
    EXPECT_EQ(&BatchRoomOf(*wall), storey) << "a storey's shell walls";
    EXPECT_EQ(&BatchRoomOf(*storey), house);
    EXPECT_EQ(&BatchRoomOf(*house), house);
}

}  // namespace
}  // namespace morva
