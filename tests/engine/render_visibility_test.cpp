// Rooms seen through doorways: what the renderer may skip, from a small house
// of four rooms. The camera stands in the south room looking north through a
// doorway into the middle room; the east room opens off the middle room's
// east wall; the back room lies behind the camera.
//
//            z 9  +---------+---------+
//                 | Middle  |  East   |
//                 |        [ ]        |   east door at x 3, z 5..6
//            z 3  +---[ ]---+---------+   north door at z 3, x -0.5..0.5
//                 |  South  |
//            z -3 +---[ ]---+             back door at z -3
//                 |  Back   |
//            z -9 +---------+
//               x -3       x 3
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/visibility.h"
#include "tests/engine/render_gl_fixture.h"

namespace morva {
namespace {

// The four rooms and their doors, a window from the east room to the outside, and a shed out in the yard
// beyond it (x 12..16) with no opening.
constexpr const char* kRooms = R"(
    { "name": "Rooms", "children": [
        { "name": "South", "position": [0, 1.5, 0], "components": [ { "type": "VisibilityRoom", "size": [6.2, 3.2, 6.2] } ] },
        { "name": "Middle", "position": [0, 1.5, 6], "components": [ { "type": "VisibilityRoom", "size": [6.2, 3.2, 6.2] } ] },
        { "name": "East", "position": [6, 1.5, 6], "components": [ { "type": "VisibilityRoom", "size": [6.2, 3.2, 6.2] } ] },
        { "name": "Back", "position": [0, 1.5, -6], "components": [ { "type": "VisibilityRoom", "size": [6.2, 3.2, 6.2] } ] },
        { "name": "Shed", "position": [14, 1.5, 6], "components": [ { "type": "VisibilityRoom", "size": [4.2, 3.2, 6.2] } ] },
        { "name": "NorthDoor", "position": [0, 1, 3], "components": [
            { "type": "VisibilityPortal", "size": [1, 2], "front": "Rooms/South", "back": "Rooms/Middle" } ] },
        { "name": "EastDoor", "position": [3, 1, 5.5], "rotation": [0, 90, 0], "components": [
            { "type": "VisibilityPortal", "size": [1, 2], "front": "Rooms/Middle", "back": "Rooms/East" } ] },
        { "name": "BackDoor", "position": [0, 1, -3], "components": [
            { "type": "VisibilityPortal", "size": [1, 2], "front": "Rooms/Back", "back": "Rooms/South" } ] },
        { "name": "EastWindow", "position": [9, 1.5, 6], "rotation": [0, 90, 0], "components": [
            { "type": "VisibilityPortal", "size": [1, 1], "front": "Rooms/East" } ] } ] })";

const std::string kHouse = std::string(R"({ "objects": [
    { "name": "Eye", "position": [0, 1, 0], "components": [ { "type": "Camera", "fieldOfView": 60 } ] },)") +
                           kRooms + "] }";

// The back room's far wall, half of it out of the house.
const Bounds kBackWall{{-3.1f, 0, -9.2f}, {3.1f, 3, -8.9f}};

Bounds Box(Vec3 centre, float half = 0.25f) { return {centre - Vec3{half, half, half}, centre + Vec3{half, half, half}}; }

class RoomVisibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto loaded = SceneLoader(world).LoadText(kHouse, "rooms.json");
        ASSERT_TRUE(loaded.ok) << loaded.error;
        eye = world.Find("Eye")->GetComponent<Camera>();
    }
    // Puts the camera at `at` looking along yaw degrees (0 north, +Z) and finds what it sees.
    void Look(Vec3 at, float yaw) {
        eye->transform().SetPosition(at);
        eye->transform().SetRotation(Quat::Euler({0, yaw, 0}));
        rooms.Update(*eye);
    }
    World world;
    Camera* eye = nullptr;
    RoomVisibility rooms;
};

TEST_F(RoomVisibilityTest, WhatLiesThroughTheDoorwayIsSeenAndWhatIsBehindItsWallIsNot) {
    struct Case {
        const char* what;
        Vec3 at;
        bool seen;
    } cases[] = {
        {"in the camera's room", {2, 1, 2}, true},
        {"straight through the doorway", {0, 1, 7}, true},
        {"in the middle room, behind the wall beside the doorway", {-2.5f, 1, 4}, false},
        {"in the middle room, at the doorway's edge of view", {-1.1f, 1, 6}, true},
        {"in the east room, in the camera's view but behind the middle room's wall", {4, 1, 8}, false},
        {"in the east room, whose door is out of the doorway's view", {6, 1, 6}, false},
        {"in the back room, behind the camera", {0, 1, -6}, false},
        {"in no room at all", {0, 1, 40}, true},
    };
    Look({0, 1, 0}, 0);
    EXPECT_FALSE(rooms.seesEverything());
    EXPECT_EQ(rooms.roomsSeen(), 2) << "the south and the middle room";
    for (const Case& c : cases) EXPECT_EQ(rooms.MayBeSeen(Box(c.at)), c.seen) << c.what;
    // A wall between two rooms is seen from either; the back room's far wall, reaching out of the house, is not
    // while no window shows the outside.
    EXPECT_TRUE(rooms.MayBeSeen({{-3, 0, 2.9f}, {3, 3, 3.1f}}));
    EXPECT_FALSE(rooms.MayBeSeen(kBackWall));
}

TEST_F(RoomVisibilityTest, TheViewGoesOnThroughEveryDoorwayItSees) {
    // From the middle room's south-west corner the east door is in view: of the east room, what lies in line with
    // the door is seen, the rest not.
    Look({-2, 1, 4}, 60);
    EXPECT_TRUE(rooms.MayBeSeen(Box({6, 1, 5.5f})));
    EXPECT_FALSE(rooms.MayBeSeen(Box({6, 1, 8.5f})));
    // Through the window, the outside: the shed's wall, half out in the yard, may show; what is in the shed does not.
    EXPECT_TRUE(rooms.MayBeSeen({{11.7f, 1, 5.8f}, {12.1f, 1.6f, 7.2f}}));
    EXPECT_FALSE(rooms.MayBeSeen(Box({13.25f, 1.25f, 6.25f})));
    EXPECT_FALSE(rooms.MayBeSeen(Box({0, 1, -6}))) << "the back room stays hidden";
    EXPECT_FALSE(rooms.MayBeSeen(Box({2, 1, 1}))) << "the south room, behind the camera";
    // Turned round, the camera sees the south room through the north door, and the back room through both doors:
    // the part of it in line with both.
    Look({-1, 1, 8}, 180);
    EXPECT_TRUE(rooms.MayBeSeen(Box({0.6f, 1, -6})));
    EXPECT_FALSE(rooms.MayBeSeen(Box({-1, 1, -6})));
    EXPECT_FALSE(rooms.MayBeSeen(Box({6, 1, 6})));
}

TEST_F(RoomVisibilityTest, ACameraInTheDoorwayOrOutsideEveryRoomSeesOn) {
    // Standing in the doorway, the camera is in both rooms; the door's edge-on rectangle hides nothing.
    Look({0, 1, 3}, 60);
    EXPECT_FALSE(rooms.seesEverything());
    EXPECT_TRUE(rooms.MayBeSeen(Box({2, 1, 5})));
    EXPECT_TRUE(rooms.MayBeSeen(Box({2, 1, 2})));
    EXPECT_TRUE(rooms.MayBeSeen(Box({5, 1, 7.5f}))) << "through the east door";
    // Outside every room, nothing is skipped.
    Look({0, 1, -30}, 0);
    EXPECT_TRUE(rooms.seesEverything());
    for (Vec3 at : {Vec3{0, 1, 0}, Vec3{0, 1, 6}, Vec3{6, 1, 6}, Vec3{0, 1, -6}})
        EXPECT_TRUE(rooms.MayBeSeen(Box(at)));
}

TEST(RoomVisibility, AWorldWithoutRoomsDrawsEverything) {
    World world;
    auto loaded = SceneLoader(world).LoadText(
        R"({ "objects": [ { "name": "Eye", "components": [ { "type": "Camera" } ] } ] })", "plain.json");
    ASSERT_TRUE(loaded.ok) << loaded.error;
    RoomVisibility rooms;
    rooms.Update(*world.Find("Eye")->GetComponent<Camera>());
    EXPECT_TRUE(rooms.seesEverything());
    EXPECT_EQ(rooms.roomCount(), 0);
    EXPECT_TRUE(rooms.MayBeSeen(Box({0, 0, 5})));
}

TEST(RoomVisibility, APortalsRoomsMustBeRooms) {
    World world;
    auto loaded = SceneLoader(world).LoadText(R"({ "objects": [
        { "name": "Shed" },
        { "name": "Door", "components": [ { "type": "VisibilityPortal", "front": "Shed" } ] } ] })", "bad.json");
    EXPECT_FALSE(loaded.ok);
    EXPECT_NE(loaded.error.find("has no VisibilityRoom"), std::string::npos) << loaded.error;
}


// Drawn: the walls of the south and middle rooms with their doorways, a red box through the north door and a green
// one in the east room, behind the middle room's east wall. The green box and the parts of the east wall that the
// north door does not show are left out, and the picture is the same as with every room drawn.
std::string Walled() {
    auto box = [](const char* name, Vec3 at, Vec3 size, const char* colour) {
        auto n = [](float v) { return std::to_string(v); };
        return std::string(R"(, { "name": ")") + name + R"(", "position": [)" + n(at.x) + "," + n(at.y) + "," + n(at.z) +
               R"(], "components": [ { "type": "MeshRenderer", "mesh": "box", "size": [)" + n(size.x) + "," + n(size.y) +
               "," + n(size.z) + R"(], "materials": [ { "color": [0, 0, 0], "emission": )" + colour + " } ] } ] }";
    };
    std::string objects = R"({ "name": "Main Camera", "tag": "MainCamera", "position": [0, 1, 0], "components": [
        { "type": "Camera", "fieldOfView": 60, "farClipPlane": 50 } ] })";
    const char* grey = "[0.3, 0.3, 0.3]";
    objects += box("NorthWallW", {-1.75f, 1.5f, 3}, {2.5f, 3, 0.2f}, grey) + box("NorthWallE", {1.75f, 1.5f, 3}, {2.5f, 3, 0.2f}, grey) +
               box("NorthLintel", {0, 2.5f, 3}, {1, 1, 0.2f}, grey) + box("EastWallS", {3, 1.5f, 4}, {0.2f, 3, 2}, grey) +
               box("EastWallN", {3, 1.5f, 7.5f}, {0.2f, 3, 3}, grey) + box("EastLintel", {3, 2.5f, 5.5f}, {0.2f, 1, 1}, grey) +
               box("FarWall", {0, 1.5f, 9}, {6, 3, 0.2f}, grey) + box("Red", {0, 1, 7}, {0.6f, 0.6f, 0.6f}, "[0.9, 0.1, 0.1]") +
               box("Green", {4, 1, 8}, {0.6f, 0.6f, 0.6f}, "[0.1, 0.9, 0.1]");
    return R"({ "objects": [)" + objects + "," + kRooms + "] }";
}

class RoomCulling : public testing::GlTest {};

TEST_F(RoomCulling, TheRendererLeavesOutWhatIsBehindWallsAndThePictureStaysTheSame) {
    Load(Walled());
    Draw();
    const int culled = renderer->stats().objectsDrawn;
    const std::vector<uint8_t> seen = pixels;
    Camera& cam = *world.Find("Main Camera")->GetComponent<Camera>();
    Color red = At(cam.WorldToScreenPoint({0, 1, 7}));
    EXPECT_GT(red.r, 2 * red.g) << "the red box shows through the doorway";

    world.Find("Rooms")->SetActive(false);
    Draw();
    EXPECT_EQ(renderer->stats().objectsDrawn, culled + 3)
        << "with every room drawn, so are the green box and the middle room's east wall north of the south room";
    EXPECT_EQ(pixels, seen);
}

}  // namespace
}  // namespace morva
