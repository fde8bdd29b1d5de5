// Trigger volumes and collision callbacks: who hears them, in what order,
// and what deactivation, disabling and ignored pairs do to them.
#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "physics_fixture.h"

namespace morva {
namespace {

using testing::CountOf;
using testing::EntriesOf;
using testing::PhysicsJournal;

// Each world.Step gets exactly one fixed time step, which lets the tests count callbacks per step:
// three calls give three Stay entries.
constexpr float kDt = World::kFixedDeltaTime;

struct TriggerTest : ::testing::Test {
    World world;
    // The journal is shared by all tests in the program, so entries left by an earlier test would
    // upset the comparisons of the whole journal below.
    void SetUp() override { PhysicsJournal().clear(); }
    // Takes scene objects separated by commas and wraps them in the "objects" array, so one string
    // can describe several objects. A load error ends up in the failure message.
    void Load(const std::string& objects) {
        auto result = SceneLoader(world).LoadText("{\"objects\": [" + objects + "]}", "triggers.json");
        ASSERT_TRUE(result.ok) << result.error;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kDt);
    }
};

// A trigger volume at the origin and a small solid box, moved by a script, that passes through it.
constexpr const char* kVolumeAndMover = R"(
  {"name": "Volume", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                                    {"type": "TriggerRecorder", "label": "volume"}]},
  {"name": "Mover", "position": [-3, 0, 0], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
                                                           {"type": "TriggerRecorder", "label": "mover"}]})";

// The volume spans -1 to 1 on x and the mover is 0.5 wide, so at x = -3 its near face is at -2.75,
// 1.75 short of the volume. At 0 it lies wholly inside, and at 3 it is clear on the other side.
// The script only sets positions; the events come from the next Step.
TEST_F(TriggerTest, AColliderMovedThroughAVolumeSendsEnterStayAndExitToBothSides) {
    Load(kVolumeAndMover);
    Transform& mover = world.Find("Mover")->transform();
    Steps(2);
    EXPECT_TRUE(PhysicsJournal().empty());
    mover.SetPosition({0, 0, 0});
    Steps(1);
    // Comparing the whole journal fixes the order as well: the volume hears first, then the mover.
    // It also shows that the step that sends Enter sends no Stay.
    EXPECT_EQ(PhysicsJournal(), (std::vector<std::string>{"volume.Enter(Mover)", "mover.Enter(Volume)"}));
    Steps(3);
    EXPECT_EQ(CountOf("volume.Stay(Mover)"), 3);
    EXPECT_EQ(CountOf("mover.Stay(Volume)"), 3);
    PhysicsJournal().clear();
    mover.SetPosition({3, 0, 0});
    // The second step proves that Exit is sent once and that no Stay follows it.
    Steps(2);
    EXPECT_EQ(PhysicsJournal(), (std::vector<std::string>{"volume.Exit(Mover)", "mover.Exit(Volume)"}));
}

// The mover carries no recorder, so the journal holds only the volume's two entries and their
// order can be read by index.
TEST_F(TriggerTest, CallbacksRunAfterThePhysicsStepAndBeforeFixedUpdate) {
    Load(R"({"name": "Volume", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                                              {"type": "TriggerRecorder", "label": "volume", "recordFixedUpdate": true}]},
            {"name": "Mover", "components": [{"type": "SphereCollider", "radius": 0.3}]})");
    Steps(1);
    // ASSERT rather than EXPECT, because the next lines index into the journal and a shorter one
    // would be read out of bounds.
    ASSERT_EQ(PhysicsJournal().size(), 2u);
    EXPECT_EQ(PhysicsJournal()[0], "volume.Enter(Mover)");  // an overlap present at load: enter on the first step
    EXPECT_EQ(PhysicsJournal()[1], "volume.FixedUpdate");
}

// The wheel's sphere belongs to the cart's body. It sits at height 0.5 with radius 0.2, so it
// spans 0.3 to 0.7, inside the volume's -1 to 1. The volume is told of the Wheel, the object that
// has the collider, while the scripts on both the wheel and the cart above it are called.
TEST_F(TriggerTest, ScriptsOnTheBodysObjectHearTheirChildCollidersAndDisabledScriptsHearNothing) {
    Load(R"({"name": "Volume", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                                              {"type": "TriggerRecorder", "label": "volume"},
                                              {"type": "TriggerRecorder", "label": "sleepy", "enabled": false}]},
            {"name": "Cart", "position": [0, 0.5, 0], "components": [{"type": "Rigidbody", "isKinematic": true},
                                                     {"type": "TriggerRecorder", "label": "cart"}],
             "children": [{"name": "Wheel", "components": [{"type": "SphereCollider", "radius": 0.2},
                                                          {"type": "TriggerRecorder", "label": "wheel"}]}]})");
    Steps(1);
    EXPECT_EQ(CountOf("volume.Enter(Wheel)"), 1);
    EXPECT_EQ(CountOf("wheel.Enter(Volume)"), 1);
    EXPECT_EQ(CountOf("cart.Enter(Volume)"), 1);
    EXPECT_TRUE(EntriesOf("sleepy").empty());
}

// Deactivation forgets the overlap without telling the volume, so after reactivation the same
// overlap counts as new. Code that counts visitors by Enter and Exit must allow for an Enter with
// no Exit before it.
TEST_F(TriggerTest, DeactivatingInsideSendsNoExitAndReactivatingInsideSendsEnterAgain) {
    Load(kVolumeAndMover);
    GameObject* mover = world.Find("Mover");
    mover->transform().SetPosition({0, 0, 0});
    // The two steps use up the Enter and the first Stay, so the journal cleared next starts from a
    // settled overlap.
    Steps(2);
    PhysicsJournal().clear();
    mover->SetActive(false);
    Steps(3);
    EXPECT_TRUE(PhysicsJournal().empty());
    mover->SetActive(true);
    Steps(1);
    EXPECT_EQ(CountOf("volume.Enter(Mover)"), 1);
    EXPECT_EQ(CountOf("volume.Exit(Mover)"), 0);
}

// As with deactivation, the partner that remains gets neither Exit nor further Stay. After Destroy
// the test looks only at the volume's entries and leaves the mover pointer alone.
TEST_F(TriggerTest, DestroyingInsideSendsNoExit) {
    Load(kVolumeAndMover);
    GameObject* mover = world.Find("Mover");
    mover->transform().SetPosition({0, 0, 0});
    Steps(2);
    PhysicsJournal().clear();
    world.Destroy(mover);
    Steps(3);
    EXPECT_TRUE(EntriesOf("volume.Exit").empty());
    EXPECT_TRUE(EntriesOf("volume.Stay").empty());
}

// A spans -1.4 to -0.4, the mover -0.5 to 0.5 and B 0.4 to 1.4, so the mover overlaps each volume
// by 0.1 while the volumes are 0.8 apart. Both pairs start in the same step, and the check is made
// per callback: once a's handler has run, even the mover's half of the same pair is dropped.
TEST_F(TriggerTest, EventsQueuedForAColliderThatACallbackJustDisabledAreDropped) {
    // Two volumes overlap the mover; the first to hear of it switches the mover's collider off.
    Load(R"({"name": "A", "position": [-0.9, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
                                          {"type": "TriggerRecorder", "label": "a", "disableOnEnter": "Mover"}]},
            {"name": "B", "position": [0.9, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
                                          {"type": "TriggerRecorder", "label": "b"}]},
            {"name": "Mover", "components": [{"type": "BoxCollider", "size": [1, 0.5, 0.5]},
                                              {"type": "TriggerRecorder", "label": "mover"}]})");
    // The second step would bring out a late Exit from A or a late Enter at B, if switching the
    // collider off left anything behind.
    Steps(2);
    EXPECT_EQ(CountOf("a.Enter(Mover)"), 1);
    EXPECT_EQ(CountOf("mover.Enter(A)"), 0);
    EXPECT_TRUE(EntriesOf("b.").empty());
    EXPECT_TRUE(EntriesOf("a.Exit").empty());
}

// An ignored pair is treated as not overlapping, however deep the shapes lie in each other.
// Restoring it while they overlap sends Enter on the next step, though neither object has moved
// since.
TEST_F(TriggerTest, IgnoredPairsGetNoTriggerEventsUntilRestored) {
    Load(kVolumeAndMover);
    auto* volume = world.Find("Volume")->GetComponent<Collider>();
    auto* mover = world.Find("Mover")->GetComponent<Collider>();
    Physics::IgnoreCollision(*volume, *mover);
    mover->transform().SetPosition({0, 0, 0});
    Steps(3);
    EXPECT_TRUE(PhysicsJournal().empty());
    // The third argument, false, lifts the ignore again.
    Physics::IgnoreCollision(*volume, *mover, false);
    Steps(1);
    EXPECT_EQ(CountOf("volume.Enter(Mover)"), 1);
}

// The dart at x = 3 lies within the floor's -5 to 5 but outside the zone's -0.5 to 0.5. The zone
// therefore overlaps only the floor, and any "zone." entry could come only from a pair of two
// static colliders.
TEST_F(TriggerTest, AMovingTriggerMeetsStaticSolidsButTwoStaticCollidersNeverPair) {
    Load(R"({"name": "Floor", "static": true, "components": [{"type": "BoxCollider", "size": [10, 0.2, 10]}]},
            {"name": "FloorZone", "static": true, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
                                                                 {"type": "TriggerRecorder", "label": "zone"}]},
            {"name": "Dart", "position": [3, 0, 0], "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.2},
                                                                   {"type": "TriggerRecorder", "label": "dart"}]})");
    Steps(2);
    EXPECT_EQ(CountOf("dart.Enter(Floor)"), 1);
    EXPECT_TRUE(EntriesOf("zone.").empty());
}

// The crate's underside starts at 0.8 and the floor's top is at 0.1, leaving 0.7 to fall. The
// steps run on after the landing, so a callback repeated while the crate rests would push the
// counts above 1.
TEST_F(TriggerTest, AFallingBodySendsCollisionEnterOnceWhenItLands) {
    Load(R"({"name": "Floor", "static": true, "components": [{"type": "BoxCollider", "size": [10, 0.2, 10]},
                                                               {"type": "TriggerRecorder", "label": "floor"}]},
            {"name": "Crate", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]},
                                                                    {"type": "Rigidbody"},
                                                                    {"type": "TriggerRecorder", "label": "crate"}]})");
    Steps(100);
    EXPECT_EQ(CountOf("crate.Collision(Floor)"), 1);
    EXPECT_EQ(CountOf("floor.Collision(Crate)"), 1);
}

// Two colliders at rest whose bounding boxes meet but whose shapes do not (a sphere off
// a box's top edge), then one of them nudged in by a script.
struct StartsMovingCase {
    // Names the case in the failure output, since both cases run through the same assertions.
    const char* what;
    const char* objects;
    // The object moved by script; the other one stays where it was loaded.
    const char* nudged;
    // The one entry expected after the nudge. It must contain "Enter", because the test builds the
    // matching Stay entry from it.
    const char* heard;
};

TEST_F(TriggerTest, ARestingPairIsNotTestedAgainAndTheSideThatStartsMovingSendsEnterTheStepItOverlaps) {
    // In both cases the box's edge is at x = 1.5, y = 1 and the sphere's centre at 1.9, 1.4. The
    // gap is 0.4 on each axis, about 0.57 to the edge against a radius of 0.5, so the shapes are
    // apart. The sphere's bounding box starts at 1.4 and 0.9 and so still reaches into the box.
    const StartsMovingCase cases[] = {
        {"a volume on a still object starts moving",
         R"({"name": "Block", "static": true, "position": [0, 0.5, 0], "components": [{"type": "BoxCollider", "size": [3, 1, 3]}]},
            {"name": "Probe", "position": [1.9, 1.4, 0], "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.5},
                                                                         {"type": "TriggerRecorder", "label": "probe"}]})",
         "Probe", "probe.Enter(Block)"},
        {"a solid starts moving into a still volume",
         R"({"name": "Volume", "static": true, "position": [0, 0.5, 0],
             "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 1, 3]}, {"type": "TriggerRecorder", "label": "volume"}]},
            {"name": "Ball", "position": [1.9, 1.4, 0], "components": [{"type": "SphereCollider", "radius": 0.5}]})",
         "Ball", "volume.Enter(Ball)"},
    };
    for (const StartsMovingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A world of its own for each case keeps objects and test counts of the first case out of
        // the second.
        World local;
        // SetUp runs once per test, not per case, so the journal has to be emptied here.
        PhysicsJournal().clear();
        auto result = SceneLoader(local).LoadText(std::string("{\"objects\": [") + c.objects + "]}", "resting.json");
        ASSERT_TRUE(result.ok) << result.error;
        PhysicsWorld& physics = PhysicsWorld::Of(local);
        local.Step(kDt);
        // The count is a running total, so "not tested again" shows as an unchanged number and not
        // as zero.
        const uint64_t tested = physics.pairTestCount();
        ASSERT_GT(tested, 0u);  // the pair exists: the bounding boxes meet
        for (int i = 0; i < 5; ++i) local.Step(kDt);
        EXPECT_EQ(physics.pairTestCount(), tested);  // nothing moved: nothing tested again
        EXPECT_TRUE(PhysicsJournal().empty());

        local.Find(c.nudged)->transform().SetPosition({1.8f, 1.3f, 0});  // now 0.42 m from the edge
        local.Step(kDt);
        EXPECT_EQ(PhysicsJournal(), std::vector<std::string>{c.heard});
        EXPECT_GT(physics.pairTestCount(), tested);

        // At rest inside: stays every step, still without new tests.
        const uint64_t inside = physics.pairTestCount();
        PhysicsJournal().clear();
        for (int i = 0; i < 3; ++i) local.Step(kDt);
        // Swaps the five letters of "Enter" for "Stay": "probe.Enter(Block)" becomes
        // "probe.Stay(Block)".
        std::string stay = std::string(c.heard).replace(std::string(c.heard).find("Enter"), 5, "Stay");
        EXPECT_EQ(CountOf(stay), 3);
        EXPECT_EQ(physics.pairTestCount(), inside);
    }
}

// The same geometry as the resting pair, but the sphere grows instead of moving: 0.57 to the edge
// is outside radius 0.5 and inside 0.7. A pair may be skipped only while both position and shape
// are unchanged.
TEST_F(TriggerTest, AVolumeResizedInPlaceIsTestedAgainAndSendsEnter) {
    Load(R"({"name": "Block", "static": true, "position": [0, 0.5, 0], "components": [{"type": "BoxCollider", "size": [3, 1, 3]}]},
            {"name": "Probe", "position": [1.9, 1.4, 0], "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.5},
                                                                         {"type": "TriggerRecorder", "label": "probe"}]})");
    Steps(3);
    EXPECT_TRUE(PhysicsJournal().empty());
    // The field is written directly, with no call to announce it, so the physics step has to
    // notice the new size by itself.
    world.Find("Probe")->GetComponent<SphereCollider>()->radius = 0.7f;
    Steps(1);
    EXPECT_EQ(PhysicsJournal(), std::vector<std::string>{"probe.Enter(Block)"});
}

}  // namespace
}  // namespace morva
