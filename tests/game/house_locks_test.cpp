// The locks of the real house: the garage door's padlock dropped with the
// padlock key lets the door button roll the door up; the picture frame asks for
// its pieces.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/daycycle/day_start.h"
#include "game/enemy/morva_controller.h"
#include "game/enemy/animals.h"
#include "game/escape/door_button.h"
#include "game/escape/small_locks.h"
#include "game/escape/well_crank.h"
#include "game/player/inventory.h"
#include "game/weapons/guillotine.h"
#include "game/player/pickup.h"
#include "game_fixture.h"

namespace morva {
namespace {

// Plays the lock puzzles of the loaded scene by hand-set state instead of real input. A test moves
// the eye objects, sets `pickUp` or `openTheDoor` as the press, and steps one frame so the
// components act on it. The outcome is read back from tags, hint texts, animations, inventory
// flags and positions. Most puzzles are tried without the right item first, then with it through
// `Hold`. Positions needed as a baseline are read before the press, since the objects fall, swing
// or vanish afterwards.
class HouseLocks : public testing::GameTest {
protected:
    HouseLocks() { ExpectTheHousesLaterObjects(); }
    // A fatal failure here makes the test body be skipped, so the bodies use `player`,
    // `inventory`, `pickup` and `doors` without checking them again.
    void SetUp() override {
        ASSERT_TRUE(world.LoadSceneNow("Scene").ok) << world.lastLoadError();
        player = world.FindIncludingInactive("Player");
        inventory = world.Find("GameController")->GetComponent<InventoryController>();
        pickup = player->GetComponent<PickUp>();
        doors = player->GetComponent<openDoors>();
        ASSERT_TRUE(inventory && pickup && doors);
        auto* enemy = world.FindIncludingInactive("Morva")->GetComponent<EnemyAIMorva>();
        // The day start has to finish first: the player object becomes active and the enemy
        // component is enabled during it. Switching her parent off only after that keeps her out
        // of the way; a test that needs her moving must switch it on again.
        StepUntil([&] { return player->activeInHierarchy() && enemy->enabled(); }, 60);
        ASSERT_TRUE(player->activeInHierarchy());
        world.FindIncludingInactive("MorvaParent")->SetActive(false);
    }
    // Steps one frame with both rays (the item ray and the door button's) looking from `from` at `at`.
    void LookStep(Vec3 from, Vec3 at) {
        // The direction is normalized from the difference of two points, so `from` and `at` must
        // not coincide.
        const Quat look = Quat::LookRotation((at - from).Normalized(), Vec3(0, 1, 0));
        // The two rays hang on separate objects, so both are turned to the same view and either
        // kind of press can follow. The pose is set before the step, which makes the frame run
        // with it, and it is set again on every call.
        for (GameObject* eye : {pickup->SeeRay.get(), doors->doorRay.get()})
            if (eye) eye->transform().SetPositionAndRotation(from, look);
        world.Step(0.02f);
    }
    // Looks from `from` at `at` for two frames, so the view settles under the
    // moved eyes, and says whether the item ray then aims at a `tag` object.
    ::testing::AssertionResult AimsAt(Vec3 from, Vec3 at, const std::string& tag) {
        LookStep(from, at);
        LookStep(from, at);
        // The null check comes before the tag is read, because the ray may hit nothing that counts
        // as a target. Returning an assertion result instead of a bool lets the failing test print
        // which tag was hit.
        if (!pickup->aimed()) return ::testing::AssertionFailure() << "aims at nothing";
        if (tag != pickup->aimed()->tag)
            return ::testing::AssertionFailure() << "aims at \"" << pickup->aimed()->tag << "\", not \"" << tag << "\"";
        return ::testing::AssertionSuccess();
    }
    // Puts the item in the hand without a pickup: the inventory flag and the visible model are set
    // together so the two agree. Nothing held before is cleared, so a second call adds to the
    // first.
    void Hold(Item item) {
        inventory->Have(item) = true;
        inventory->Hand(item)->SetActive(true);
    }
    GameObject* player = nullptr;
    InventoryController* inventory = nullptr;
    PickUp* pickup = nullptr;
    openDoors* doors = nullptr;
};

TEST_F(HouseLocks, TheGaragePadlockDropsWithItsKeyAndThenTheDoorRollsUp) {
    GameObject* padlock = world.FindPath("House/Garage/garageDoor/Panel/garagePadlock");
    GameObject* handle = world.FindPath("House/Garage/garageDoor/Panel/garageportHandle");
    ASSERT_TRUE(padlock && handle);
    // Read while the padlock still hangs. The same point serves as the aim for both presses and as
    // the height the fall is measured from.
    const Vec3 at = padlock->transform().position();
    const Vec3 from = at + Vec3(0, 0, 1.2f);
    // Without the key: the hint, and the door stays shut.
    ASSERT_TRUE(AimsAt(from, at, "hanglockgarage"));
    // The press is set before the step so that this one frame handles it together with the aim. It
    // is set anew for the second try with the key.
    pickup->pickUp = true;
    LookStep(from, at);
    EXPECT_TRUE(pickup->NeedhangLockKeyText->activeSelf());
    EXPECT_FALSE(doors->garageportLock);
    EXPECT_EQ(padlock->tag(), "hanglockgarage");
    // With it: the padlock falls away.
    Hold(Item::hanglockKey);
    pickup->pickUp = true;
    LookStep(from, at);
    // The flag reads the other way round from its name: it is false while the padlock holds the
    // door and true once the padlock is off.
    EXPECT_TRUE(doors->garageportLock);
    // Losing its tag takes the padlock out of the targets, and a body that is no longer kinematic
    // is left to gravity. Both must change for it to drop and not be asked for a key again.
    EXPECT_EQ(padlock->tag(), "Untagged");
    EXPECT_FALSE(padlock->GetComponent<Rigidbody>()->isKinematic);
    // Fifty steps of 0.02 s give the padlock one second to drop the 0.3 m asked for.
    for (int i = 0; i < 50; ++i) world.Step(0.02f);
    EXPECT_LT(padlock->transform().position().y, at.y - 0.3f) << "it fell";
    // The door button now rolls the door up.
    const Vec3 h = handle->transform().position();
    // A different flag from the item press: `openDoors` reads this one, and the view has to rest
    // on the handle rather than on the place where the padlock was.
    doors->openTheDoor = true;
    LookStep(h + Vec3(0, 0, 1.2f), h);
    EXPECT_TRUE(world.FindPath("House/Garage/garageDoor")->GetComponent<Animation>()->IsPlaying("garageportOpen"));
}

TEST_F(HouseLocks, TheWellsHandleFitsAndCrankingBringsTheBucketUpToTheMarker) {
    const std::string well = "House/Backyard/well/";
    GameObject* place = world.FindPath(well + "crankPlace");
    ASSERT_NE(place, nullptr);
    const Vec3 at = place->transform().position();
    const Vec3 from = at + Vec3(1.3f, 0.2f, 0);
    // Two frames with the view on the mount before the press, so that the press meets a settled
    // aim.
    LookStep(from, at);
    LookStep(from, at);
    Hold(Item::brunnsvev);
    pickup->pickUp = true;
    LookStep(from, at);
    // The handle is used up by fitting it: it leaves the inventory and the one on the well takes
    // its place. `vevInPlace` on the holder is what records that.
    EXPECT_FALSE(inventory->havebrunnsvev);
    GameObject* crank = world.FindPath(well + "brunnsvev");
    ASSERT_NE(crank, nullptr) << "the handle shows on the well";
    auto* winder = world.FindPath(well + "brunnsvevsHolder")->GetComponent<playerVevar>();
    EXPECT_TRUE(winder->vevInPlace);
    // Aimed at the handle, the crank button shows; held, the bucket comes up and stops at the marker.
    const Vec3 c = crank->transform().position();
    LookStep(from, c);
    GameObject* button = world.FindIncludingInactive("brunnsVevButton");
    EXPECT_TRUE(button->activeSelf());
    // Only the press is sent, with no release, so the button counts as held through all the frames
    // of the loop below.
    button->GetComponent<vevaBrunnsVev>()->Down();
    GameObject* rope = world.FindPath(well + "rope");
    const float start = rope->transform().position().y;
    // The view is kept on the handle in every frame of cranking. The limit of 400 frames is 8 s of
    // game time, so a bucket that never reaches the marker fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 400 && !winder->noMoreVev; ++i) LookStep(from, c);
    EXPECT_TRUE(winder->noMoreVev);
    EXPECT_GT(rope->transform().position().y, start + 1.0f);
    // At the marker the handle stops being a target, and the button goes away even though it was
    // never released.
    EXPECT_EQ(crank->tag(), "Untagged");
    EXPECT_FALSE(button->activeSelf());
}

// The playhouse key lies on the bucket's lid down the well: out of the item ray's reach (the well's ring
// is in the way) until the bucket is cranked up to the top, and then it is taken like any item.
TEST_F(HouseLocks, TheBucketCrankedUpBringsThePlayhouseKeyWithinReach) {
    const std::string well = "House/Backyard/well/";
    GameObject* key = world.FindPath(well + "rope/wellBucket/ToyHouseKey");
    GameObject* place = world.FindPath(well + "crankPlace");
    ASSERT_TRUE(key && place);
    const Vec3 from = place->transform().position() + Vec3(1.3f, 0.2f, 0);
    // Where the key lies before cranking. It is the aim for the out-of-reach check and later the
    // baseline for how far the bucket rose.
    const Vec3 down = key->transform().position();
    LookStep(from, down);
    LookStep(from, down);
    // Hitting nothing and hitting something else are both fine here; only the key itself would be
    // wrong. The tag is wrapped in a string so that the text is compared and not a pointer.
    EXPECT_TRUE(pickup->aimed() == nullptr || std::string(pickup->aimed()->tag) != "playhousekey")
        << "the key is in reach at the bottom of the well";
    // Fit the handle and crank.
    LookStep(from, place->transform().position());
    Hold(Item::brunnsvev);
    pickup->pickUp = true;
    LookStep(from, place->transform().position());
    GameObject* crank = world.FindPath(well + "brunnsvev");
    auto* winder = world.FindPath(well + "brunnsvevsHolder")->GetComponent<playerVevar>();
    ASSERT_TRUE(crank && winder->vevInPlace);
    LookStep(from, crank->transform().position());
    world.FindIncludingInactive("brunnsVevButton")->GetComponent<vevaBrunnsVev>()->Down();
    // The handle's position is read again on each pass, so the view stays on it if cranking moves
    // it.
    for (int i = 0; i < 400 && !winder->noMoreVev; ++i) LookStep(from, crank->transform().position());
    ASSERT_TRUE(winder->noMoreVev);
    // Released before the view leaves the handle, so the next looks are not made with the crank
    // button still held.
    world.FindIncludingInactive("brunnsVevButton")->GetComponent<vevaBrunnsVev>()->Up();
    const Vec3 up = key->transform().position();
    // Two separate demands: the key travelled more than 1.5 m with the bucket, and it ended more
    // than 0.45 m above the ring's origin, so the ring no longer stands between it and the view.
    EXPECT_GT(up.y, down.y + 1.5f);
    EXPECT_GT(up.y, world.FindPath(well + "Ring")->transform().position().y + 0.45f) << "above the well's ring";
    // Looked at from beside the well, the key is aimed at and taken.
    const Vec3 eye = up + Vec3(0.9f, 1.2f, 0);
    ASSERT_TRUE(AimsAt(eye, up, "playhousekey"));
    pickup->pickUp = true;
    LookStep(eye, up);
    EXPECT_TRUE(inventory->Have(Item::playhouseKey));
}

// The playhouse in the yard: its padlock asks for the playhouse key; with it the padlock drops and the
// door, an ordinary door from then on, opens with the door button.
TEST_F(HouseLocks, ThePlayhousePadlockDropsWithItsKeyAndThenTheDoorOpens) {
    const std::string hut = "House/Backyard/playhouse/";
    GameObject* padlock = world.FindPath(hut + "playhousePadlock");
    GameObject* door = world.FindPath(hut + "playhouseDoor");
    ASSERT_TRUE(padlock && door);
    // The pickup component keeps its own reference to the playhouse door, and it has to be the
    // same object as the one at this path, since the tag changes below are checked on that object.
    EXPECT_EQ(pickup->playhouseDoor.get(), door);
    const Vec3 at = padlock->transform().position();
    const Vec3 from = at + Vec3(1.2f, 0.3f, -0.2f);  // outside, in the yard
    // The leaf's position while shut, used as the aim for the door button and as the baseline for
    // the swing at the end.
    const Vec3 leaf = world.FindPath(hut + "playhouseDoor/Hinge/Leaf")->transform().position();
    EXPECT_EQ(door->tag(), "innerdoorLocked");
    // Locked: the door button rattles the door, with its rattle sound.
    const int rattles = world.GetModule<AudioSystem>().CountPlays("DoorLocked");
    doors->openTheDoor = true;
    LookStep(from, leaf);
    LookStep(from, leaf);
    EXPECT_TRUE(door->GetComponent<Animation>()->IsPlaying("InnerdoorLocked_d2"));
    // The press was held over two frames, yet the sound may have started only once.
    EXPECT_EQ(world.GetModule<AudioSystem>().CountPlays("DoorLocked"), rattles + 1);
    // Let go before turning to the padlock; otherwise the following frames would still carry a
    // door press along with the item press.
    doors->openTheDoor = false;
    // Without the key: the hint, and the padlock stays.
    ASSERT_TRUE(AimsAt(from, at, "phpadlock"));
    pickup->pickUp = true;
    LookStep(from, at);
    EXPECT_TRUE(pickup->NeedplayhouseKeyText->activeSelf());
    EXPECT_EQ(padlock->tag(), "phpadlock");
    EXPECT_EQ(door->tag(), "innerdoorLocked");
    // With it: the padlock falls away and the door is an ordinary closed door.
    Hold(Item::playhouseKey);
    pickup->pickUp = true;
    LookStep(from, at);
    EXPECT_EQ(padlock->tag(), "Untagged");
    EXPECT_FALSE(padlock->GetComponent<Rigidbody>()->isKinematic);
    // The door's tag holds its state through this test: `innerdoorLocked` while the padlock is on,
    // `innerdoorClosed` once it is off, and `innerdoorOpen` after the opening has run.
    EXPECT_EQ(door->tag(), "innerdoorClosed");
    for (int i = 0; i < 50; ++i) world.Step(0.02f);
    EXPECT_LT(padlock->transform().position().y, at.y - 0.3f) << "it fell";
    doors->openTheDoor = true;
    LookStep(from, leaf);
    LookStep(from, leaf);
    EXPECT_TRUE(door->GetComponent<Animation>()->IsPlaying("InnerdoorOpen_d2"));
    // The tag is checked 1.2 s later, not straight after the press, because the opening clip has
    // to play first.
    for (int i = 0; i < 60; ++i) world.Step(0.02f);
    EXPECT_EQ(door->tag(), "innerdoorOpen");
    // The yard is on the +x side, where the viewer stands, so a leaf that moved more than 0.4 m
    // towards -x went inwards. It is looked up again to get its present position.
    EXPECT_LT(world.FindPath(hut + "playhouseDoor/Hinge/Leaf")->transform().position().x, leaf.x - 0.4f)
        << "the leaf swung into the hut";
}

TEST_F(HouseLocks, TheVentPlateFallsOnceBothScrewsAreUndoneAndShowsTheDart) {
    const std::string vent = "House/UpperFloor/Bedroom/ventPlate";
    GameObject* plate = world.FindPath(vent);
    ASSERT_NE(plate, nullptr);
    const float top = plate->transform().position().y;
    // The dart lies in the vent box behind the plate: out of the ray's reach while the plate is on.
    GameObject* dartInside = world.FindPath("House/UpperFloor/Bedroom/ventDart");
    ASSERT_NE(dartInside, nullptr);
    const Vec3 dartAt = dartInside->transform().position();
    // The same viewpoint is used before and after the plate falls, so the dart coming into reach
    // can be put down to the plate being gone.
    const Vec3 inFront = dartAt + Vec3(1.0f, 0.45f, 0);
    LookStep(inFront, dartAt);
    LookStep(inFront, dartAt);
    EXPECT_TRUE(pickup->aimed() == nullptr || std::string(pickup->aimed()->tag) != "arrow") << "the dart is in reach";
    Hold(Item::screwdriver);
    // Each screw's position is read just before it is worked, while the object still exists; both
    // are gone by the checks below. One press per screw is enough.
    for (const char* screw : {"/Screw1", "/Screw2"}) {
        const Vec3 at = world.FindPath(vent + screw)->transform().position();
        const Vec3 from = at + Vec3(1.0f, 0.4f, 0);
        LookStep(from, at);
        LookStep(from, at);
        pickup->pickUp = true;
        LookStep(from, at);
    }
    // 1.2 s for the screws to come out and disappear. The second wait of the same length further
    // down leaves the plate time to drop.
    for (int i = 0; i < 60; ++i) world.Step(0.02f);
    EXPECT_EQ(world.FindPath(vent + "/Screw1"), nullptr);
    EXPECT_EQ(world.FindPath(vent + "/Screw2"), nullptr);
    // The screwdriver is a tool and stays in the inventory, unlike the keys and cogs that are left
    // in their place.
    EXPECT_TRUE(inventory->havescrewdriver);
    for (int i = 0; i < 60; ++i) world.Step(0.02f);
    EXPECT_LT(plate->transform().position().y, top - 0.2f) << "the plate fell";
    EXPECT_EQ(dartInside->tag(), "arrow");
    ASSERT_TRUE(AimsAt(inFront, dartAt, "arrow")) << "nothing aimed at in the open vent box";
}

TEST_F(HouseLocks, SeedInTheCrowsBowlSetsTheCrowEatingAndTheSeedStaysInTheHand) {
    GameObject* bowl = world.FindPath("House/Backyard/crowCage/seedPlate");
    ASSERT_NE(bowl, nullptr);
    const Vec3 at = bowl->transform().position();
    const Vec3 from = at + Vec3(-0.8f, 0.6f, -0.8f);
    LookStep(from, at);
    LookStep(from, at);
    // First press with an empty hand: it must bring up the hint and leave the bowl a target, or
    // the second press with the seed would have nothing to act on.
    pickup->pickUp = true;
    LookStep(from, at);
    EXPECT_TRUE(pickup->emptyBowlText->activeSelf());
    Hold(Item::birdSeed);
    pickup->pickUp = true;
    LookStep(from, at);
    EXPECT_TRUE(world.FindPath("House/Backyard/crowCage/Crow")->GetComponent<CrowControl>()->CrowStartEat);
    // Once filled, the bowl is no longer a target, so it cannot be filled twice, although the seed
    // is still in the hand.
    EXPECT_EQ(bowl->tag(), "Untagged");
    EXPECT_TRUE(inventory->havebirdSeed);
}

TEST_F(HouseLocks, CuttingTheAtticFansCableStopsItAndOpensTheWayToTheWindow) {
    const std::string fan = "House/Attic/atticFan/";
    GameObject* cable = world.FindPath(fan + "KabelVind");
    ASSERT_NE(cable, nullptr);
    // The fan must be seen running at the start, or its standing still after the cut would prove
    // nothing.
    EXPECT_TRUE(world.FindPath(fan + "fan")->GetComponent<Animation>()->IsPlaying("FanSpinn"));
    const Vec3 at = cable->transform().position();
    const Vec3 from = at + Vec3(0, 1.5f, -1.0f);
    LookStep(from, at);
    LookStep(from, at);
    pickup->pickUp = true;
    LookStep(from, at);
    EXPECT_TRUE(pickup->NeedAvbitarTongText->activeSelf());
    // The collider is what bars the way past the fan. It has to be there after the press without
    // the cutters and gone after the cut.
    EXPECT_TRUE(world.FindPath(fan + "fanCollider") != nullptr);
    Hold(Item::avbitare);
    pickup->pickUp = true;
    LookStep(from, at);
    // One more frame after the cut before looking for the objects, so that those removed by the
    // press are gone from the scene.
    world.Step(0.02f);
    EXPECT_FALSE(world.FindPath(fan + "fan")->GetComponent<Animation>()->IsPlaying("FanSpinn"));
    EXPECT_EQ(world.FindPath(fan + "fanCollider"), nullptr);
    EXPECT_EQ(world.FindPath(fan + "KabelVind"), nullptr);
    // The whole cable is replaced by a cut one under another name, so the path of the old one
    // finds nothing.
    EXPECT_NE(world.FindPath(fan + "avklipptKabelVind"), nullptr);
}

TEST_F(HouseLocks, TheHammerKnocksTheAtticPlankLooseAndItCanBeCarried) {
    GameObject* plank = world.FindPath("House/Attic/atticPlank");
    ASSERT_NE(plank, nullptr);
    const Vec3 at = plank->transform().position();
    const Vec3 from = at + Vec3(0, 0.3f, -1.5f);
    LookStep(from, at);
    LookStep(from, at);
    Hold(Item::hammare);
    pickup->pickUp = true;
    LookStep(from, at);
    // The hammer blow changes the tag to that of the plank the player can carry, so the next press
    // on the same object picks it up instead of striking it.
    EXPECT_EQ(plank->tag(), "plankawalk");
    for (int i = 0; i < 60; ++i) world.Step(0.02f);
    // The resting place is not known beforehand, so the plank is looked for where it landed after
    // 1.2 s and viewed from 0.8 m above.
    const Vec3 down = plank->transform().position();
    EXPECT_LT(down.y, at.y - 0.5f) << "it fell";
    LookStep(down + Vec3(0, 0.8f, 0), down);
    LookStep(down + Vec3(0, 0.8f, 0), down);
    pickup->pickUp = true;
    LookStep(down + Vec3(0, 0.8f, 0), down);
    EXPECT_TRUE(inventory->haveplanka);
}

TEST_F(HouseLocks, ThePictureFrameAsksForItsPieces) {
    GameObject* tavla = world.FindIncludingInactive("tavla");
    ASSERT_NE(tavla, nullptr);
    // Switched on by hand, so the test does not depend on whether the game has put the picture out
    // on this day.
    tavla->SetActive(true);
    GameObject* frame = world.FindPath("House/GroundFloor/LivingRoom/tavla/Frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->tag(), "tavelbitar");
    const Vec3 at = frame->transform().position();
    LookStep(at + Vec3(0, 0, 1.5f), at);
    LookStep(at + Vec3(0, 0, 1.5f), at);
    pickup->pickUp = true;
    LookStep(at + Vec3(0, 0, 1.5f), at);
    EXPECT_TRUE(pickup->missinTavelbitarText->activeSelf());
}

// The cell's camera, struck with the hammer from where the player stands.
class HousePrisonCamera : public HouseLocks {
protected:
    // Presses once with empty hands and once with the hammer, from the same spot. `from` needs a
    // clear view of the camera, or the aim check stops the strike. That fatal check only leaves
    // this helper; the calling test goes on and its own expectations then fail too.
    void Strike(Vec3 from) {
        GameObject* camera = world.FindPath(std::string(kCell) + "/kamera");
        ASSERT_NE(camera, nullptr);
        const Vec3 at = camera->transform().position();
        ASSERT_TRUE(AimsAt(from, at, "camera"));
        pickup->pickUp = true;
        LookStep(from, at);
        EXPECT_TRUE(pickup->NeedhammerText->activeSelf()) << "without the hammer";
        EXPECT_TRUE(camera->activeSelf());
        Hold(Item::hammare);
        pickup->pickUp = true;
        LookStep(from, at);
    }
    static constexpr const char* kCell = "House/Basement/PrisonCell";
    // Searches inactive objects as well, because a struck camera and its parts are switched off
    // and must still be found to be checked.
    GameObject* Part(const char* name) { return world.FindIncludingInactive(name); }
};

TEST_F(HousePrisonCamera, StruckFromOutsideTheCellItBreaksAndStopsWatching) {
    const Vec3 camera = world.FindPath(std::string(kCell) + "/kamera")->transform().position();
    // Set by hand because only the eyes are moved to the striking point; the player object itself
    // stays where it was. This flag is what separates the two camera tests.
    pickup->playerInPrison = false;
    // Only the camera's height is taken from the scene, placing the eye 0.9 m below it; x and z
    // are fixed points outside the cell.
    Strike(Vec3(3.0f, camera.y - 0.9f, 4.4f));
    EXPECT_FALSE(Part("kamera")->activeSelf());
    EXPECT_TRUE(Part("kameraBroken")->activeSelf());
    // The outcome that belongs to a strike from outside: the watching volume and the bars' extra
    // colliders go off while the bars' own collider is on. From inside, the volume stays on and
    // that collider stays off.
    EXPECT_FALSE(Part("cameraSee")->activeSelf());
    EXPECT_FALSE(Part("prisonGallerColliders")->activeSelf());
    EXPECT_TRUE(Part("prisonGaller")->GetComponent<Collider>()->enabled());
    EXPECT_EQ(Part("kamera")->tag(), "Untagged");
}

TEST_F(HousePrisonCamera, StruckFromInsideTheCellItBreaksButTheCellStaysShut) {
    const Vec3 camera = world.FindPath(std::string(kCell) + "/kamera")->transform().position();
    pickup->playerInPrison = true;  // as the camera's volume sets it with the player in the cell
    Strike(Vec3(3.2f, camera.y - 1.0f, 2.0f));
    EXPECT_FALSE(Part("kamera")->activeSelf());
    EXPECT_TRUE(Part("kameraBroken")->activeSelf());
    EXPECT_TRUE(Part("cameraSee")->activeSelf());
    // With the player inside, breaking the camera swaps the model but must leave the bars'
    // colliders in their locked-in arrangement.
    EXPECT_FALSE(Part("prisonGaller")->GetComponent<Collider>()->enabled());
}

TEST_F(HouseLocks, ADartDrawsTheSteelDoorsBoltAndThenTheDoorButtonOpensIt) {
    const std::string room = "House/Basement/SteelRoom/";
    GameObject* door = world.FindPath(room + "steelDoor");
    GameObject* keeper = world.FindPath(room + "skjutLock/Skjutplatta");
    GameObject* bolt = world.FindPath(room + "skjutLock/skjutBolt");
    ASSERT_TRUE(door && keeper && bolt);
    // A point on the leaf, 0.6 m along and 1.4 m up from the door object's origin, so that the ray
    // meets the door itself and not its edge.
    const Vec3 leaf = door->transform().position() + Vec3(0.6f, 1.4f, 0);
    const Vec3 before = leaf + Vec3(0, 0, -1.2f);  // in the corridor, facing the door
    EXPECT_EQ(door->tag(), "innerdoorLocked") << "at the start";
    // Bolted: the door button only rattles it.
    doors->openTheDoor = true;
    LookStep(before, leaf);
    LookStep(before, leaf);
    EXPECT_FALSE(door->GetComponent<Animation>()->IsPlaying("InnerdoorOpen_d2"));
    doors->openTheDoor = false;  // the press is let go
    // Two seconds with the view on the floor ahead, long enough for the rattle to finish before
    // the tag is read.
    for (int i = 0; i < 100; ++i) LookStep(before, before + Vec3(0, -1, 0.2f));  // the rattle ends; looking away
    EXPECT_EQ(door->tag(), "innerdoorLocked");
    // A dart flies up into the bolt from the corridor.
    GameObject* dart = world.CreateObject("flyingDart");
    dart->SetTag("arrow");
    dart->AddComponent<BoxCollider>()->size = Vec3(0.04f, 0.04f, 0.3f);
    dart->AddComponent<Rigidbody>()->isKinematic = true;
    const Vec3 aim = keeper->transform().position();
    const Vec3 start = aim + Vec3(0, -1.2f, -1.6f);
    const Vec3 boltAt = bolt->transform().position();
    // Eleven positions from `start` to `aim`. The path is 1.2 m up and 1.6 m forward, 2 m in all,
    // so each frame moves the dart 0.2 m and the last one puts it right on the keeper.
    for (int i = 0; i <= 10; ++i) {
        dart->transform().SetPosition(start + (aim - start) * (i / 10.0f));
        world.Step(0.02f);
    }
    EXPECT_TRUE(keeper->GetComponent<SkjutplattaDoor>()->doorUnlockedArrow);
    // The door counts as closed rather than locked as soon as the dart has hit; the keeper and the
    // bolt take up to another 1.2 s to follow.
    EXPECT_EQ(door->tag(), "innerdoorClosed");
    for (int i = 0; i < 60; ++i) world.Step(0.02f);
    EXPECT_EQ(world.FindPath(room + "skjutLock/Skjutplatta"), nullptr) << "the keeper goes";
    EXPECT_LT(bolt->transform().position().x, boltAt.x - 0.25f) << "the bolt slid back";
    EXPECT_NE(world.FindPath(room + "steelDoor"), nullptr);
    // Now an ordinary door.
    doors->openTheDoor = true;
    LookStep(before, leaf);
    LookStep(before, leaf);
    EXPECT_TRUE(door->GetComponent<Animation>()->IsPlaying("InnerdoorOpen_d2"));
}

// Morva on her way into the steel room while its door is still bolted: she tries it, forces it with the
// sound of its lock giving and walks through; it is bolted again once it has shut.
TEST_F(HouseLocks, MorvaForcesTheBoltedSteelDoorOnHerWayIntoTheSteelRoom) {
    // Started before she moves, so that a missing animation clip logged anywhere on her way is
    // caught by the check near the end.
    LogCapture log;
    GameObject* door = world.FindPath("House/Basement/SteelRoom/steelDoor");
    GameObject* inside = world.Find("Nav14");
    ASSERT_TRUE(door && inside);
    ASSERT_EQ(door->tag(), "innerdoorLocked");
    player->SetActive(false);  // parked in the attic's store room, out of her way
    player->transform().SetPosition(Vec3(14.5f, 7.0f + 1.4f, 10.8f));
    player->SetActive(true);
    GameObject* parent = world.FindIncludingInactive("MorvaParent");
    GameObject* her = world.FindIncludingInactive("Morva");
    auto* enemy = her->GetComponent<EnemyAIMorva>();
    parent->SetActive(true);
    // She starts 2 m in front of the door on the -z side, the corridor, with the steel room on the
    // +z side, so the bolted door stands between her and the target.
    her->transform().SetPositionAndRotation(door->transform().position() + Vec3(0.6f, 0.05f, -2.0f), Quat());
    // Her target is given directly and her stop at a waypoint is lifted, so she sets off at once
    // instead of following her usual round.
    enemy->target = inside;
    enemy->waypointStop = false;
    auto& audio = world.GetModule<AudioSystem>();
    const int unlocks = audio.CountPlays("DoorUnlock");
    bool forced = false;
    double through = -1;
    // Runs until she is more than 1 m past the door, or for 20 s at most. `through` stays at -1 if
    // she never gets there, which fails both time checks below.
    for (double t = 0; t < 20 && through < 0; t += 0.02) {
        world.Step(0.02f);
        // Remembered in a flag because the door may have shut behind her by the time the loop
        // ends.
        if (door->tag() == "innerdoorOpen") forced = true;
        if (her->transform().position().z > door->transform().position().z + 1.0f) through = t;
    }
    EXPECT_TRUE(forced);
    EXPECT_EQ(audio.CountPlays("DoorUnlock"), unlocks + 1);
    EXPECT_GE(through, 4.0) << "she tries the locked door before she forces it";
    EXPECT_GT(through, 0) << "she never got into the steel room; she stands at " << ToString(her->transform().position());
    EXPECT_FALSE(log.Contains("has no clip"));
    // Shut again by the day's end, it is bolted as before.
    door->GetComponent<Animation>()->Play("InnerdoorClose_d2");
    for (int i = 0; i < 60; ++i) world.Step(0.02f);
    EXPECT_EQ(door->tag(), "innerdoorLocked");
}

TEST_F(HouseLocks, TheToyHousesHatchOpensOnlyOnceBothCogsAreOnTheirMount) {
    const std::string living = "House/GroundFloor/LivingRoom/";
    GameObject* mount = world.FindPath(living + "cogMount");
    GameObject* hatch = world.FindPath(living + "playHouseLucka");
    ASSERT_TRUE(mount && hatch);
    const Vec3 at = mount->transform().position();
    const Vec3 from = at + Vec3(0.2f, 1.1f, 1.0f);  // standing in front of it, looking down
    ASSERT_TRUE(AimsAt(from, at, "stortkugg"));
    pickup->pickUp = true;
    LookStep(from, at);
    EXPECT_TRUE(pickup->SomethingMissingHereText->activeSelf());
    // The first cog goes on; the hatch stays shut.
    Hold(Item::kugg1);
    pickup->pickUp = true;
    LookStep(from, at);
    // The cog leaves the hand and its twin on the mount is switched on.
    EXPECT_TRUE(world.FindIncludingInactive("kugg1inPlace")->activeSelf());
    EXPECT_FALSE(inventory->havekugg1);
    EXPECT_FALSE(hatch->GetComponent<Animation>()->IsPlaying("openToyLock"));
    // The mount must keep its tag after one cog, because the second press needs it as a target.
    // Only the second cog clears it.
    EXPECT_EQ(mount->tag(), "stortkugg");
    // The second opens it.
    Hold(Item::kugg2);
    pickup->pickUp = true;
    LookStep(from, at);
    EXPECT_TRUE(world.FindIncludingInactive("kugg2inPlace")->activeSelf());
    EXPECT_FALSE(inventory->havekugg2);
    EXPECT_TRUE(hatch->GetComponent<Animation>()->IsPlaying("openToyLock"));
    EXPECT_EQ(mount->tag(), "Untagged");
}

TEST_F(HouseLocks, TheBookOnItsShelfSlidesTheFalseWallAsideAndSendsMorvaBack) {
    const std::string room = "House/Basement/GuillotineRoom/";
    GameObject* place = world.FindPath(room + "bookPlace");
    GameObject* wall = world.FindPath(room + "secretWall");
    ASSERT_TRUE(place && wall);
    GameObject* morva = world.FindIncludingInactive("Morva");
    // Moved 1.5 m off first, so that ending up at the start position shows she was sent there. Her
    // parent is switched off, so she does not walk off on her own in between.
    morva->transform().SetPosition(morva->transform().position() + Vec3(1.5f, 0, 0));
    const Vec3 at = place->transform().position();
    const Vec3 from = at + Vec3(0.3f, 0.4f, -1.5f);
    ASSERT_TRUE(AimsAt(from, at, "bookplace"));
    pickup->pickUp = true;
    LookStep(from, at);
    EXPECT_TRUE(pickup->MaybePutSomethingHereText->activeSelf());
    const Vec3 shut = wall->transform().position();
    Hold(Item::book);
    pickup->pickUp = true;
    LookStep(from, at);
    EXPECT_FALSE(inventory->havebook);
    EXPECT_TRUE(world.FindIncludingInactive("bookInPlace")->activeSelf());
    EXPECT_EQ(place->tag(), "Untagged");
    // Compared right after the press, before any further frames: she is placed at her start in one
    // go and does not walk there.
    EXPECT_LT((morva->transform().position() - world.FindIncludingInactive("MorvaStartPos")->transform().position()).Length(),
              1e-3f) << "she is sent back to her start";
    EXPECT_TRUE(pickup->gameController->GetComponent<startNewDay>()->veylaMomAppeard);
    // Two seconds for the wall to slide more than 1 m along +x from where it stood shut.
    for (int i = 0; i < 100; ++i) world.Step(0.02f);
    EXPECT_GT(wall->transform().position().x, shut.x + 1.0f) << "the wall slid aside";
}

TEST_F(HouseLocks, TheTunnelsFlapSwingsOutForThePlayerCrawlingIntoIt) {
    GameObject* flap = world.FindPath("House/Attic/tunnelLock");
    ASSERT_NE(flap, nullptr);
    auto* lock = flap->GetComponent<moveTunnellock>();
    Collider* body = player->GetComponent<Collider>();
    ASSERT_TRUE(lock && body);
    const Vec3 mouth = flap->transform().position();
    // Crawling along the tunnel towards its mouth.
    for (int i = 0; i < 10 && !lock->LockMoved; ++i) {
        // The player is placed 0.15 m further along z each frame, from 1.5 m before the flap to at
        // most 0.15 m before it at `i` = 9. The loop ends early once the flap has noticed the
        // body.
        player->transform().SetPosition(Vec3(mouth.x, mouth.y - 1.0f, mouth.z - 1.5f + i * 0.15f));
        world.Step(0.02f);
    }
    EXPECT_TRUE(lock->LockMoved);
    EXPECT_TRUE(flap->GetComponent<Animation>()->IsPlaying("TunnelLock"));
    // Every collider of the flap has to ignore the player's body; one left out could still block
    // or push the player while the flap swings.
    for (Collider* own : flap->GetComponents<Collider>()) EXPECT_TRUE(Physics::GetIgnoreCollision(*own, *body));
    // 1010 steps of 0.02 s make 20.2 s, just past the twenty seconds after which the flap is
    // removed.
    for (int i = 0; i < 1010; ++i) world.Step(0.02f);
    EXPECT_EQ(world.FindPath("House/Attic/tunnelLock"), nullptr) << "gone after twenty seconds";
}

TEST_F(HouseLocks, TheFuseBoxPlateOutsideFallsOnceAllFourScrewsAreOutAndShowsTheShell) {
    const std::string box = "House/Backyard/fuseBox/";
    GameObject* plate = world.FindPath(box + "fusePlate");
    ASSERT_NE(plate, nullptr);
    const float top = plate->transform().position().y;
    const Vec3 s1 = world.FindPath(box + "fusePlate/Screw1")->transform().position();
    ASSERT_TRUE(AimsAt(s1 + Vec3(0, 0.5f, 1.0f), s1, "screwout1"));
    pickup->pickUp = true;
    LookStep(s1 + Vec3(0, 0.5f, 1.0f), s1);
    EXPECT_TRUE(pickup->NeedscrewdriverText->activeSelf()) << "without the screwdriver";
    Hold(Item::screwdriver);
    // The four screws carry their own tags, `screwout1` to `screwout4`, so each aim check also
    // shows that the view is on the right screw and not on its neighbour.
    for (int k = 1; k <= 4; ++k) {
        const std::string screw = box + "fusePlate/Screw" + std::to_string(k);
        const Vec3 at = world.FindPath(screw)->transform().position();
        const Vec3 from = at + Vec3(0, 0.5f, 1.0f);
        ASSERT_TRUE(AimsAt(from, at, "screwout" + std::to_string(k)));
        pickup->pickUp = true;
        LookStep(from, at);
        // After the first, second and third screw the plate's body must still be kinematic. The
        // fourth is left out because that one lets it go.
        if (k < 4) {
            EXPECT_TRUE(plate->GetComponent<Rigidbody>()->isKinematic) << "held by the screws left";
        }
    }
    for (int i = 0; i < 60; ++i) world.Step(0.02f);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(world.FindPath(box + "fusePlate/Screw" + std::to_string(k)), nullptr);
    EXPECT_TRUE(inventory->havescrewdriver);
    for (int i = 0; i < 60; ++i) world.Step(0.02f);
    EXPECT_LT(plate->transform().position().y, top - 0.2f) << "the plate fell";
    // The shell inside can be taken.
    GameObject* inside = world.FindPath(box + "fuseShell");
    ASSERT_NE(inside, nullptr);
    const Vec3 at = inside->transform().position();
    const Vec3 from = at + Vec3(0, 0.6f, 1.2f);
    ASSERT_TRUE(AimsAt(from, at, "ammo"));
}

TEST_F(HouseLocks, TheSpecialKeyOpensTheAtticCupboardWithADartInside) {
    // The lock is a child of the door and each has its own animation, so the key has to start two
    // clips: one on the lock, one on the door.
    const std::string door = "House/Attic/atticCupboard/vind2Door";
    GameObject* lock = world.FindPath(door + "/vind2Lock");
    ASSERT_NE(lock, nullptr);
    const Vec3 at = lock->transform().position();
    const Vec3 from = at + Vec3(-0.3f, 0.8f, 1.4f);
    ASSERT_TRUE(AimsAt(from, at, "vind2lock"));
    pickup->pickUp = true;
    LookStep(from, at);
    EXPECT_TRUE(pickup->NeedSpecialKeyText->activeSelf());
    EXPECT_FALSE(world.FindPath(door)->GetComponent<Animation>()->IsPlaying("vind2DoorOpen"));
    Hold(Item::specialkey);
    pickup->pickUp = true;
    LookStep(from, at);
    // The key stays in the lock: it leaves the inventory and the model in the keyhole is switched
    // on instead.
    EXPECT_FALSE(inventory->havespecialkey);
    EXPECT_TRUE(world.FindIncludingInactive("specialkeyInPlace")->activeSelf());
    EXPECT_TRUE(lock->GetComponent<Animation>()->IsPlaying("vind2LockOpen"));
    EXPECT_TRUE(world.FindPath(door)->GetComponent<Animation>()->IsPlaying("vind2DoorOpen"));
    EXPECT_EQ(lock->tag(), "Untagged");
    // 1.6 s for the door to swing clear, since a door still in front of the dart would take the
    // ray.
    for (int i = 0; i < 80; ++i) world.Step(0.02f);
    // The door stands open: the dart on the cupboard's floor is in view.
    GameObject* inside = world.FindPath("House/Attic/atticCupboard/vind2Dart");
    ASSERT_NE(inside, nullptr);
    const Vec3 d = inside->transform().position();
    ASSERT_TRUE(AimsAt(d + Vec3(0, 1.0f, 1.3f), d, "arrow"));
}

TEST_F(HouseLocks, TheMelonGoesOnTheGuillotinesCutMark) {
    const std::string room = "House/Basement/GuillotineRoom/";
    GameObject* mark = world.FindPath(room + "giljoCutArea");
    ASSERT_NE(mark, nullptr);
    const Vec3 at = mark->transform().position();
    const Vec3 from = at + Vec3(0, 1.2f, -1.3f);
    ASSERT_TRUE(AimsAt(from, at, "giljocutarea"));
    pickup->pickUp = true;
    LookStep(from, at);
    EXPECT_TRUE(pickup->cutThingsHereText->activeSelf());
    Hold(Item::melon);
    pickup->pickUp = true;
    LookStep(from, at);
    EXPECT_FALSE(inventory->havemelon);
    // The mark is switched off once the melon lies there, so nothing else can be put on it. The
    // guillotine keeps its own flag of what is in place.
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_TRUE(world.FindIncludingInactive("melonInPlace")->activeSelf());
    EXPECT_TRUE(world.FindPath(room + "giljotin")->GetComponent<giljotinTrigger>()->meloninPlace);
}

TEST_F(HouseLocks, TheMeatGoesOnThePlateByTheSpidersNest) {
    const std::string nest = "House/Basement/SpiderNest/";
    GameObject* spot = world.FindPath(nest + "spiderPlateSpot");
    ASSERT_NE(spot, nullptr);
    const Vec3 at = spot->transform().position();
    const Vec3 from = at + Vec3(-1.0f, 1.3f, 0.8f);
    ASSERT_TRUE(AimsAt(from, at, "platevind"));
    pickup->pickUp = true;
    LookStep(from, at);
    EXPECT_TRUE(pickup->emptyPlateText->activeSelf());
    Hold(Item::meat);
    pickup->pickUp = true;
    LookStep(from, at);
    // One frame more than the other item tests, as the spot is expected to be removed from the
    // scene and not just switched off.
    world.Step(0.02f);
    EXPECT_FALSE(inventory->havemeat);
    EXPECT_TRUE(world.FindIncludingInactive("meatOnPlate")->activeSelf());
    EXPECT_EQ(world.FindPath(nest + "spiderPlateSpot"), nullptr);
    EXPECT_NE(world.FindPath(nest + "spiderFoodPlate"), nullptr) << "the plate itself stays";
}

TEST_F(HouseLocks, TheLockMotorOnlySaysItsSwitchIsElsewhere) {
    GameObject* motor = world.FindPath("House/Basement/SteelRoom/lockMotor");
    ASSERT_NE(motor, nullptr);
    const Vec3 at = motor->transform().position();
    const Vec3 from = at + Vec3(-1.5f, -0.6f, 0);
    ASSERT_TRUE(AimsAt(from, at, "lockmotor"));
    // A tool in the hand must make no difference: the press still brings only the hint, the motor
    // stays a target and the screwdriver is kept.
    Hold(Item::screwdriver);
    pickup->pickUp = true;
    LookStep(from, at);
    EXPECT_TRUE(pickup->NeedFindSwitchText->activeSelf());
    EXPECT_EQ(motor->tag(), "lockmotor");
    EXPECT_TRUE(inventory->havescrewdriver);
}

TEST_F(HouseLocks, TheWeaponKeyOpensTheGunBoxWithAShellInside) {
    const std::string box = "House/GroundFloor/LivingRoom/gunBox/";
    GameObject* door = world.FindPath(box + "gunBoxDoor");
    ASSERT_NE(door, nullptr);
    // The aim is 0.5 m along x from the door object's origin, on the leaf and not at its edge.
    const Vec3 at = door->transform().position() + Vec3(0.5f, 0, 0);
    const Vec3 from = at + Vec3(0, 0.6f, 1.5f);
    ASSERT_TRUE(AimsAt(from, at, "vapenskopdoor"));
    pickup->pickUp = true;
    LookStep(from, at);
    EXPECT_TRUE(pickup->NeedweaponKeyText->activeSelf());
    EXPECT_FALSE(door->GetComponent<Animation>()->IsPlaying("VapenDoorOpen"));
    Hold(Item::weaponKey);
    pickup->pickUp = true;
    LookStep(from, at);
    EXPECT_TRUE(door->GetComponent<Animation>()->IsPlaying("VapenDoorOpen"));
    EXPECT_EQ(door->tag(), "Untagged");
    // 1.2 s for the door to open, so that it no longer covers the shell the last check aims at.
    for (int i = 0; i < 60; ++i) world.Step(0.02f);
    GameObject* inside = world.FindPath(box + "gunBoxShell");
    ASSERT_NE(inside, nullptr);
    const Vec3 s = inside->transform().position();
    ASSERT_TRUE(AimsAt(s + Vec3(0, 0.6f, 1.2f), s, "ammo"));
}

}  // namespace
}  // namespace morva
