// The doors in the real house: every door and drawer carries what its script
// needs; a scripted morning (the same file `morva --play` reads) gets up,
// opens the bedroom door, walks through and closes it; and doors left open
// on day 1 are all shut by the day end, the attic and back doors locked.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/daycycle/capture.h"
#include "game/daycycle/day_end.h"
#include "game/daycycle/day_start.h"
#include "game/escape/openable_doors.h"
#include "game/escape/sliding_door.h"
#include "game_fixture.h"

namespace morva {
namespace {

// Whether Morva can walk from `a` to `b`: both lie on her walkable area and a
// path between them ends at `b`.
bool Joined(Vec3 a, Vec3 b) {
    Vec3 sa, sb;
    std::vector<Vec3> corners;
    if (!NavMesh::SamplePosition(a, sa, 0.6f) || !NavMesh::SamplePosition(b, sb, 0.6f)) return false;
    return NavMesh::CalculatePath(sa, sb, corners) && !corners.empty() && Distance(corners.back(), sb) < 0.3f;
}

class HouseDoors : public testing::GameTest {
protected:
    HouseDoors() { ExpectTheHousesLaterObjects(); }
    void LoadHouse() {
        auto result = world.LoadSceneNow("Scene");
        ASSERT_TRUE(result.ok) << result.error;
        world.Step(0.02f);
    }
    // Every door script in the house.
    std::vector<OpenCloseDoorBase*> Doors() {
        std::vector<OpenCloseDoorBase*> out;
        for (GameObject* root : world.Roots())
            for (auto* d : root->GetComponentsInChildren<OpenCloseDoorBase>(true)) out.push_back(d);
        return out;
    }
    std::vector<std::pair<std::string, GameObject*>> ResetDoors() {
        auto* reset = world.Find("GameController")->GetComponent<resetDay>();
        std::vector<std::pair<std::string, GameObject*>> out;
        for (const FieldInfo* f : reset->typeInfo()->AllFields())
            out.emplace_back(f->name, static_cast<Ref<GameObject>*>(f->address(*reset))->get());
        return out;
    }
};

TEST_F(HouseDoors, EveryDoorHasItsClipsSoundSourceVolumeSolidLeafAndObstacle) {
    LoadHouse();
    auto doors = Doors();
    EXPECT_GE(doors.size(), 33u + 4u);
    for (OpenCloseDoorBase* d : doors) {
        GameObject& o = d->gameObject();
        const DoorRow& row = d->row();
        auto* clips = o.GetComponent<Animation>();
        ASSERT_NE(clips, nullptr) << o.Path();
        for (const DoorMove& m : row.moves) {
            if (!m.openClip) continue;
            EXPECT_NE(clips->GetClip(m.openClip), nullptr) << o.Path() << " " << m.openClip;
            EXPECT_NE(clips->GetClip(m.closeClip), nullptr) << o.Path() << " " << m.closeClip;
            // The clip fits the wait: the door stands still when it takes its new tag.
            if (row.settles) {
                EXPECT_LE(clips->GetClip(m.openClip)->length, row.wait) << o.Path();
            }
        }
        if (row.lockedClip) EXPECT_NE(clips->GetClip(row.lockedClip), nullptr) << o.Path();
        EXPECT_NE(o.GetComponent<AudioSource>(), nullptr) << o.Path();
        bool volume = false, solid = false;
        for (Collider* c : o.GetComponentsInChildren<Collider>(true)) (c->isTrigger ? volume : solid) = true;
        EXPECT_TRUE(volume) << o.Path() << " has no trigger volume";
        EXPECT_TRUE(solid) << o.Path() << " has no solid collider";
        if (row.cutsWhileOpen) {
            ASSERT_NE(d->Innerdoor.get(), nullptr) << o.Path();
            EXPECT_FALSE(d->Innerdoor->carving) << o.Path() << ": a closed doorway stays walkable";
        }
        if (row.practiceObs) EXPECT_NE(d->obs.get(), nullptr) << o.Path();
    }
    // The day reset's 33 doors and drawers each carry a family script that watches the clip it plays.
    for (auto& [field, door] : ResetDoors()) {
        ASSERT_NE(door, nullptr) << field;
        EXPECT_NE(door->GetComponent<OpenCloseDoorBase>(), nullptr) << field;
    }
    EXPECT_EQ(world.Find("atticDoor")->tag(), "innerdoorLocked");
    EXPECT_EQ(world.Find("backDoor")->tag(), "innerdoorLocked");
}

TEST_F(HouseDoors, AScriptedMorningOpensTheBedroomDoorWalksThroughAndClosesIt) {
    LoadHouse();
    InputScript script;
    ASSERT_EQ(LoadInputScript(std::string(MORVA_TEST_DATA_DIR) + "/fixtures/play/bedroom_door.txt", script), "");
    world.GetModule<Input>().Play(std::move(script));
    GameObject* player = world.FindIncludingInactive("Player");
    GameObject* door = world.Find("bedroomDoor");
    auto* state = door->GetComponent<OpenCloseDoors>();
    ASSERT_NE(state, nullptr);
    RunUntil(21.0);
    ASSERT_TRUE(player->activeInHierarchy()) << "the player is not up";
    EXPECT_EQ(door->tag(), "innerdoorClosed");
    RunUntil(22.9);
    EXPECT_TRUE(Active("openDoorButton")) << "the door button shows in front of the door";
    RunUntil(23.3);
    EXPECT_TRUE(state->DoorOpen);
    EXPECT_EQ(door->tag(), "Untagged");
    EXPECT_FALSE(Active("openDoorButton")) << "no button while the door swings";
    RunUntil(24.4);
    EXPECT_EQ(door->tag(), "innerdoorOpen");
    float farthest = 0;
    while (world.time() < 25.4) {
        world.Step(0.02f);
        farthest = std::max(farthest, player->transform().position().x);
    }
    EXPECT_GT(farthest, 7.0f) << "the player did not get through the doorway onto the landing";
    RunUntil(27.9);
    EXPECT_LT(player->transform().position().x, 6.0f) << "back in the bedroom";
    EXPECT_TRUE(Active("openDoorButton")) << "aimed at the open leaf";
    RunUntil(28.2);
    EXPECT_FALSE(state->DoorOpen);
    EXPECT_EQ(door->tag(), "Untagged");
    RunUntil(29.3);
    EXPECT_EQ(door->tag(), "innerdoorClosed");
    EXPECT_FALSE(state->DoorMoving);
}

TEST_F(HouseDoors, TheDayEndShutsEveryDoorLeftOpenOnDayOneAndTheAtticDoorIsLockedAgain) {
    LoadHouse();
    auto* days = world.Find("GameController")->GetComponent<startNewDay>();
    GameObject* player = world.FindIncludingInactive("Player");
    StepUntil([&] { return player->activeInHierarchy(); }, 60);
    ASSERT_TRUE(player->activeInHierarchy());
    // Open every door and drawer of the reset, as the button would.
    auto doors = ResetDoors();
    for (auto& [field, door] : doors) {
        auto* d = door->GetComponent<OpenCloseDoorBase>();
        door->GetComponent<Animation>()->Play(d->row().moves[0].openClip);
    }
    world.Find("atticDoor")->GetComponent<Animation>()->Play("InnerdoorOpen_d3");  // as Morva forces it
    RunFor(1.1);
    for (auto& [field, door] : doors) {
        auto* d = door->GetComponent<OpenCloseDoorBase>();
        EXPECT_TRUE(d->DoorOpen) << field;
        EXPECT_EQ(door->tag(), d->row().moves[0].openTag) << field;
    }
    EXPECT_EQ(world.Find("atticDoor")->tag(), "innerdoorOpen");
    // Morva catches the player (her catch sets this flag); the day ends and the house is reset.
    player->GetComponent<playerCaught>()->morvaTakePlayer = true;
    while (days->daysCounter < 2 && world.time() < 100) world.Step(0.02f);
    ASSERT_EQ(days->daysCounter, 2) << "the day never ended";
    RunFor(1.1);
    for (auto& [field, door] : doors) {
        auto* d = door->GetComponent<OpenCloseDoorBase>();
        EXPECT_FALSE(d->DoorOpen) << field;
        EXPECT_FALSE(d->DoorMoving) << field;
        EXPECT_EQ(door->tag(), d->row().moves[0].closeTag) << field;
    }
    EXPECT_EQ(world.Find("atticDoor")->tag(), "innerdoorLocked");
}

// Morva walks up to a closed door and opens it, so a closed doorway stays on
// her walkable area; the open leaf is cut out, and the doorway beside it stays open.
TEST_F(HouseDoors, AClosedDoorwayStaysWalkableAndTheOpenLeafIsCutOut) {
    LoadHouse();
    ASSERT_TRUE(NavMesh::isBuilt());
    const Vec3 bedroom{4.5f, 3.55f, 5.3f}, landing{7.5f, 3.55f, 5.3f};
    GameObject* door = world.Find("bedroomDoor");
    auto* state = door->GetComponent<OpenCloseDoors>();
    EXPECT_TRUE(Joined(bedroom, landing)) << "the closed doorway is off her walkable area";
    door->GetComponent<Animation>()->Play("InnerdoorOpen_d2");
    RunFor(1.1);
    EXPECT_TRUE(state->Innerdoor->isCarved());
    EXPECT_TRUE(Joined(bedroom, landing)) << "the open leaf blocks its own doorway";
    door->GetComponent<Animation>()->Play("InnerdoorClose_d2");
    RunFor(1.1);
    EXPECT_FALSE(state->Innerdoor->carving);
    RunFor(0.1);
    EXPECT_FALSE(state->Innerdoor->isCarved());
    EXPECT_TRUE(Joined(bedroom, landing));
}

// A hinged door in a wall: its closed leaf stands in its doorway, not inside the wall beside
// it, and open it leaves the doorway walkable for Morva. A leaf hung from the wrong jamb
// shuts nothing closed and, swung open, lies across the doorway, where its cut-out takes
// the room off her walkable area: she then walks to the floor above or below the room.
TEST_F(HouseDoors, EveryHingedDoorShutsItsDoorwayClosedAndLeavesItWalkableOpen) {
    LoadHouse();
    ASSERT_TRUE(NavMesh::isBuilt());
    int checked = 0;
    for (OpenCloseDoorBase* d : Doors()) {
        const DoorRow& row = d->row();
        // The room doors (cupboards, wardrobes and cabinets have no doorway).
        const std::string& tag = d->gameObject().tag();
        if (tag.rfind("innerdoor", 0) != 0 && tag.rfind("smalldoor", 0) != 0) continue;
        if (!row.cutsWhileOpen || !row.moves[0].openClip) continue;
        ASSERT_NE(d->Innerdoor.get(), nullptr) << d->gameObject().Path();
        GameObject* leaf = &d->Innerdoor->gameObject();
        const Vec3 centre = leaf->transform().position();
        const Vec3 across = leaf->transform().rotation() * Vec3::Forward();
        const Vec3 feet = d->gameObject().transform().position();
        if (centre.y - feet.y < 0.9f) continue;  // a hatch on a wall, not a door in a doorway
        // Closed: a ray at the leaf's middle and near either end, from either side, meets the leaf
        // before anything else; just past either end it meets the wall's jamb (the leaf fills its
        // doorway, neither running into the wall nor leaving a gap).
        const Vec3 along = leaf->transform().rotation() * Vec3::Right();
        const float halfWidth = leaf->GetComponent<BoxCollider>()->size.x / 2;
        std::vector<std::pair<bool, std::string>> jambs;
        for (float side : {1.0f, -1.0f}) {
            for (float at : {0.0f, halfWidth - 0.08f, 0.08f - halfWidth}) {
                const Vec3 from = centre + along * at + across * (0.6f * side);
                RaycastHit hit;
                ASSERT_TRUE(Physics::Raycast(from, across * -side, hit, 1.0f)) << d->gameObject().Path();
                // Planks nailed across a door are loose things on it, not a wall.
                const bool onTheLeaf = hit.gameObject == leaf || !hit.gameObject->isStatic();
                EXPECT_TRUE(onTheLeaf) << d->gameObject().Path() << ": from " << ToString(from) << " the ray meets "
                                       << hit.gameObject->Path() << ", not the closed leaf";
            }
            // Past either end, the first fixed thing the ray meets (loose planks across a doorway are passed).
            for (float at : {halfWidth + 0.05f, -halfWidth - 0.05f}) {
                Vec3 from = centre + along * at + across * (0.6f * side);
                RaycastHit hit;
                bool met = false;
                for (int loose = 0; loose < 4; ++loose) {
                    met = Physics::Raycast(from, across * -side, hit, 1.0f);
                    if (!met || hit.gameObject->isStatic() || hit.gameObject == leaf) break;
                    from = hit.point + across * (-side * 0.01f);
                }
                jambs.push_back({met && hit.gameObject != leaf && hit.gameObject->isStatic(),
                                 ToString(from) + " meets " + (met ? hit.gameObject->Path() : std::string("nothing"))});
            }
        }
        // A door standing free (no wall at either end) has no jambs to meet.
        const bool inAWall = std::any_of(jambs.begin(), jambs.end(), [](const auto& j) { return j.first; });
        for (const auto& [onJamb, what] : jambs)
            EXPECT_TRUE(onJamb || !inAWall) << d->gameObject().Path() << ": past the leaf's end the ray from " << what
                                            << ", not the doorway's jamb";
        // Open: the rooms on either side stay joined past the leaf's cut-out.
        const Vec3 a = Vec3(centre.x, feet.y, centre.z) + across * 0.9f;
        const Vec3 b = Vec3(centre.x, feet.y, centre.z) - across * 0.9f;
        d->gameObject().GetComponent<Animation>()->Play(row.moves[0].openClip);
        RunFor(row.wait + 0.2);
        EXPECT_TRUE(d->Innerdoor->isCarved()) << d->gameObject().Path();
        EXPECT_TRUE(Joined(a, b)) << d->gameObject().Path() << ": the open leaf blocks its own doorway between "
                                  << ToString(a) << " and " << ToString(b);
        ++checked;
    }
    EXPECT_GE(checked, 10);
}

TEST_F(HouseDoors, TheSteelRoomsSlidingDoorOpensWhileThePlayerStandsOnThePlate) {
    LoadHouse();
    GameObject* player = world.FindIncludingInactive("Player");
    StepUntil([&] { return player->activeInHierarchy(); }, 60);
    ASSERT_TRUE(player->activeInHierarchy());
    GameObject* door = world.Find("pressurePlateDoor");
    auto* slide = door->GetComponent<doorSlide>();
    const float shut = slide->closedX, open = slide->openX;
    EXPECT_NEAR(door->transform().position().x, shut, 1e-4);
    GameObject* plate = world.Find("pressurePlate");
    player->SetActive(false);
    player->transform().SetPosition(plate->transform().position() + Vec3(0, 1.45f, 0));
    player->SetActive(true);
    RunFor(1.0);
    EXPECT_TRUE(slide->plattaTryck);
    EXPECT_NEAR(door->transform().position().x, open, 1e-4);
    // Walking off the plate lets it slide shut again.
    auto* mover = player->GetComponent<CharacterController>();
    for (int i = 0; i < 40; ++i) {
        mover->Move({-0.05f, -0.02f, 0});
        world.Step(0.02f);
    }
    RunFor(1.0);
    EXPECT_FALSE(slide->plattaTryck);
    EXPECT_NEAR(door->transform().position().x, shut, 1e-4);
}

}  // namespace
}  // namespace morva
