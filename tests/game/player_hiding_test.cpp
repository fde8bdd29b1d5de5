// The hiding places in the real house: the five hide buttons, the bed volumes
// and views, the wardrobe, the crawl spaces and the window climb.
#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "game/daycycle/capture.h"
#include "game/daycycle/day_start.h"
#include "game/enemy/morva_controller.h"
#include "game/escape/door_button.h"
#include "game/player/crawl_spaces.h"
#include "game/player/fps_controller.h"
#include "game/player/hide_buttons.h"
#include "game/player/hiding.h"
#include "game/player/wardrobe.h"
#include "game/player/window_jump.h"
#include "game/weapons/pepper_spray.h"
#include "game_fixture.h"

namespace morva {
namespace {

// WakeUp() has to be the first call on the scene in every test, because player and enemy are null
// until it has run.
class Hiding : public testing::GameTest {
protected:
    Hiding() { ExpectTheHousesLaterObjects(); }
    // Loads the whole house and runs the clock to 24 s, by when the player must have an active
    // body. The lookups include inactive objects, and the last check tells a player who never got
    // up from one who is missing.
    void WakeUp() {
        ASSERT_TRUE(world.LoadSceneNow("Scene").ok) << world.lastLoadError();
        RunUntil(24);
        player = world.FindIncludingInactive("Player");
        enemy = world.FindIncludingInactive("Morva")->GetComponent<EnemyAIMorva>();
        ASSERT_TRUE(player->activeInHierarchy()) << "the player never got up";
    }
    // Counts over the whole play log, which isn't cleared after loading. An expected 1 therefore
    // means once since the scene began, not once since the last click.
    int Plays(const std::string& clip) {
        int n = 0;
        for (const PlayRecord& r : world.GetModule<AudioSystem>().playLog()) n += r.clip == clip;
        return n;
    }
    Collider& PlayerCollider() { return *player->GetComponent<Collider>(); }

    GameObject* player = nullptr;
    EnemyAIMorva* enemy = nullptr;
};

struct HideCase {
    const char* name;
    const char* button;
    // Of these angles the test compares the yaw alone: the view's while hidden, and the player's
    // after coming out.
    Vec3 viewAngles, leaveAngles;
    // These point to flags of the enemy. The first is shared by a kind of place, such as
    // playerHidingUnderBed for all three beds, and the second names the single place, such as
    // hidingUnderBed1.
    bool EnemyAIMorva::*place;
    bool EnemyAIMorva::*which;
    const char* soundIn;
    const char* soundOut;
    // Decides which class the button is cast to. A wrong value here would make the static_cast
    // undefined, so it must agree with the button's real type.
    bool coffin;
};

// GoogleTest finds this by argument lookup and prints the place's name in a failure instead of the
// bytes of the struct.
void PrintTo(const HideCase& c, std::ostream* os) { *os << c.name; }

class HideButtons : public Hiding, public ::testing::WithParamInterface<HideCase> {};

// Local yaw in degrees. It may read back as 270 where a case says -90, so callers compare through
// DeltaAngle, which takes the short way round and gives 0 for that pair.
float Yaw(const GameObject& o) { return o.transform().localEulerAngles().y; }

// Distance on the floor plan: the body stands its capsule on the floor under where it is put.
float Across(Vec3 a, Vec3 b) { return Distance(Vec3{a.x, 0, a.z}, Vec3{b.x, 0, b.z}); }

// The same button works both ways: the first click hides the player and the second brings them
// out. The checks after the second click mirror those after the first, so a flag or control that
// is set on the way in must be undone on the way out.
TEST_P(HideButtons, HideAndComeOutAgain) {
    const HideCase& c = GetParam();
    WakeUp();
    auto* hide = Obj(c.button)->GetComponent<HideButton>();
    ASSERT_NE(hide, nullptr);
    // Beds and coffins keep their hidden view in differently named fields, so the cast has to
    // follow the case.
    GameObject* rig = c.coffin ? static_cast<coffinButton*>(hide)->inCoffin.get()
                               : static_cast<bedButton*>(hide)->underBed.get();
    ASSERT_NE(rig, nullptr);
    auto* spray = Obj("sprayButton")->GetComponent<sprayPepper>();
    // Set beforehand so that hiding has something to clear. If she still counted as near, the
    // check after the click would show it.
    enemy->playerNearMorva = true;

    hide->TaskOnClick();
    EXPECT_TRUE(hide->PlayerHiding);
    EXPECT_FALSE(player->activeSelf());
    EXPECT_TRUE(rig->activeSelf());
    EXPECT_NEAR(DeltaAngle(Yaw(*rig), c.viewAngles.y), 0, 0.5f);
    EXPECT_TRUE(enemy->*c.place);
    EXPECT_TRUE(enemy->*c.which);
    EXPECT_FALSE(enemy->playerNearMorva);
    EXPECT_FALSE(Obj("joystick")->activeSelf());
    EXPECT_FALSE(Obj("crouchButton")->activeSelf());
    EXPECT_EQ(Plays(c.soundIn), 1);
    if (c.coffin) {
        auto* coffin = static_cast<coffinButton*>(hide);
        EXPECT_NEAR(coffin->coffinLock->transform().localEulerAngles().x, coffin->lockRotXNer, 0.5f);
    }

    RunFor(1.0);
    // A running spray is faked just before the player comes out, because the check below is about
    // the click stopping it.
    spray->sprayTime = true;
    hide->TaskOnClick();
    // A frame passes before these checks, unlike the ones after hiding, which are made straight
    // after the click.
    world.Step(0.02f);
    EXPECT_FALSE(hide->PlayerHiding);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_FALSE(rig->activeSelf());
    EXPECT_NEAR(DeltaAngle(Yaw(*player), c.leaveAngles.y), 0, 0.5f);
    // Measured on the floor plan, because the body puts its capsule on the floor and so may differ
    // in height from the marked position.
    EXPECT_LT(Across(player->transform().position(), hide->playerPosition->transform().position()), 0.3f);
    EXPECT_FALSE(enemy->*c.place);
    EXPECT_FALSE(enemy->*c.which);
    EXPECT_TRUE(Obj("joystick")->activeSelf());
    EXPECT_TRUE(Obj("crouchButton")->activeSelf());
    EXPECT_FALSE(spray->sprayTime) << "coming out stops a running spray";
    EXPECT_EQ(Plays(c.soundOut), 1);
    if (c.coffin) {
        auto* coffin = static_cast<coffinButton*>(hide);
        // Compared the short way round, as the open lid's angle may read back a full turn away
        // from lockRotXUpp.
        EXPECT_NEAR(DeltaAngle(coffin->coffinLock->transform().localEulerAngles().x, coffin->lockRotXUpp), 0, 0.5f);
    }
}

// The beds share a place flag and both sounds, and differ in their own flag and in the yaw on
// leaving: 90, 0 and -90. The two coffins differ in the place flag as well. The names become part
// of the test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryPlace, HideButtons,
    ::testing::Values(
        HideCase{"bed1", "bedButton1", {0, -90, 0}, {0, 90, 0}, &EnemyAIMorva::playerHidingUnderBed,
                 &EnemyAIMorva::hidingUnderBed1, "BedNer", "BedUpp", false},
        HideCase{"bed2", "bedButton2", {0, -90, 0}, {0, 0, 0}, &EnemyAIMorva::playerHidingUnderBed,
                 &EnemyAIMorva::hidingUnderBed2, "BedNer", "BedUpp", false},
        HideCase{"bed3", "bedButton3", {0, -90, 0}, {0, -90, 0}, &EnemyAIMorva::playerHidingUnderBed,
                 &EnemyAIMorva::hidingUnderBed3, "BedNer", "BedUpp", false},
        HideCase{"house_coffin", "coffinButton1", {0, -180, 0}, {0, 0, 0}, &EnemyAIMorva::playerHidingInCoffin,
                 &EnemyAIMorva::hidingInCoffin4, "CoffinIn", "CoffinOut", true},
        HideCase{"backyard_coffin", "coffinButton2", {0, -180, 0}, {0, 0, 0},
                 &EnemyAIMorva::playerHidingInCoffinBackyard, &EnemyAIMorva::hidingInCoffinBY, "CoffinIn",
                 "CoffinOut", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Hiding switches the player's object off inside the bed's volume. If that counted as leaving, the
// button would vanish, and it is the one that brings the player out again.
TEST_F(Hiding, TheBedsVolumeKeepsItsButtonWhileThePlayerHides) {
    WakeUp();
    GameObject* button = Obj("bedButton1");
    player->transform().SetPosition(Obj("bedButton1Pos")->transform().position());
    RunFor(0.2);
    ASSERT_TRUE(button->activeSelf()) << "standing by the bed shows its button";
    button->GetComponent<HideButton>()->TaskOnClick();
    RunFor(1.0);
    EXPECT_TRUE(button->activeSelf()) << "a hidden player sends no exit";
    button->GetComponent<HideButton>()->TaskOnClick();
    RunFor(0.2);
    EXPECT_TRUE(button->activeSelf()) << "coming out inside the volume";
    // The player is moved away from the bed, so this time the volume sees a real exit and has to
    // hide the button.
    player->transform().SetPosition(Obj("PlayerStartPos")->transform().position() + Vec3{0, 0, 1.5f});
    RunFor(0.2);
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(Hiding, TheUnderBedViewTurnsToHerAtItsRateAndStopsTheLook) {
    WakeUp();
    GameObject* view = Obj("BedCam1");
    auto* eyes = view->GetComponent<bedEyes>();
    auto* look = view->GetComponent<CameraFollowExample>();
    Obj("bedButton1")->GetComponent<HideButton>()->TaskOnClick();
    // One frame runs with the view switched on before its direction is read, so the angle measured
    // below belongs to the turn towards her.
    world.Step(0.02f);
    const Vec3 before = view->transform().forward();
    eyes->lookAtMorva = true;
    world.Step(0.02f);
    const float turned = Angle(before, view->transform().forward());
    EXPECT_GT(turned, 0.0f);
    // The speed is in radians a second. Multiplied by the 0.02 s frame and by 57.3 degrees to the
    // radian it gives the largest turn allowed; a speed of 1 would permit about 1.15 degrees. The
    // 0.01 is slack for rounding.
    EXPECT_LE(turned, eyes->speed * 0.02f * 57.3f + 0.01f) << "degrees in one frame";
    EXPECT_FALSE(look->enabled());
    eyes->lookAtMorva = false;
}

TEST_F(Hiding, TheWardrobeShutsRoundThePlayerAndOpensFromEitherLeaf) {
    WakeUp();
    GameObject* left = Obj("doorV");
    GameObject* right = Obj("doorH");
    auto* walk = player->GetComponent<FPSControllerNEW>();
    // Read before the doors shut, because closing changes the forward and sidestep speeds and must
    // leave this one alone.
    const float backward = walk->backwardSpeed;
    auto* shut = Obj("CloseVolume")->GetComponent<triggerCloseGarderobdoor>();
    // Both passes run in the same scene. The second therefore also shows that a wardrobe which has
    // been opened can shut again, with its tags, speeds and button set afresh.
    for (GameObject* opened : {left, right}) {
        SCOPED_TRACE(opened->name());
        // The trigger is called directly with the player's collider, so the test doesn't depend on
        // walking into the wardrobe.
        shut->OnTriggerEnter(PlayerCollider());
        EXPECT_TRUE(shut->playerInLocker);
        EXPECT_TRUE(left->GetComponent<Animation>()->IsPlaying("VgarderobDoorClose"));
        EXPECT_TRUE(right->GetComponent<Animation>()->IsPlaying("HgarderobDoorClose"));
        // Shut leaves carry these tags and open ones are "Untagged", so the tag tells other code
        // whether a leaf can be opened.
        EXPECT_EQ(left->tag(), "garderobDoorV");
        EXPECT_EQ(right->tag(), "garderobDoorH");
        EXPECT_FLOAT_EQ(walk->forwardSpeed, 1.0f);
        EXPECT_FLOAT_EQ(walk->sidestepSpeed, 1.0f);
        EXPECT_FLOAT_EQ(walk->backwardSpeed, backward);
        EXPECT_TRUE(Obj("openDoorButton")->activeSelf());
        RunFor(0.6);
        // One leaf is opened (by the door button's row or an enemy's clip): the other follows.
        opened->GetComponent<Animation>()->Play(opened == left ? "VgarderobDoorOpen" : "HgarderobDoorOpen");
        // Only one leaf's clip was started by the test. Within this single frame the other leaf
        // must start its own opening clip, and tags, speeds and the button must change too.
        world.Step(0.02f);
        GameObject* other = opened == left ? right : left;
        EXPECT_TRUE(other->GetComponent<Animation>()->IsPlaying(other == left ? "VgarderobDoorOpen" : "HgarderobDoorOpen"));
        EXPECT_EQ(left->tag(), "Untagged");
        EXPECT_EQ(right->tag(), "Untagged");
        EXPECT_FLOAT_EQ(walk->forwardSpeed, 8.0f);
        EXPECT_FLOAT_EQ(walk->sidestepSpeed, 6.0f);
        EXPECT_FALSE(Obj("openDoorButton")->activeSelf());
        RunFor(0.6);
    }
}

TEST_F(Hiding, CrawlSpacesHoldTheirFlagsOnlyWhileThePlayerIsInside) {
    WakeUp();
    auto* hole = Obj("crawlHoleTrigger")->GetComponent<crawlHoleTrigger>();
    auto* duct = Obj("crawlVentilTrumma")->GetComponent<crawlVentilTrumma>();
    auto* nook = Obj("hideTrigger")->GetComponent<hideTrigger>();
    // Set by hand so that the hole's stay event has a sighting to clear.
    enemy->seePlayer = true;
    hole->OnTriggerStay(PlayerCollider());
    EXPECT_TRUE(enemy->playerInHole && enemy->playerHiding);
    EXPECT_FALSE(enemy->seePlayer);
    EXPECT_FALSE(Obj("crouchButton")->activeSelf());
    hole->OnTriggerExit(PlayerCollider());
    // Both flags must be off here, or the duct's check below would pass on what the hole left
    // behind.
    EXPECT_FALSE(enemy->playerInHole || enemy->playerHiding);
    EXPECT_TRUE(Obj("crouchButton")->activeSelf());

    duct->OnTriggerEnter(PlayerCollider());
    EXPECT_TRUE(enemy->playerInHole && enemy->playerHiding);
    EXPECT_FALSE(Obj("MorvaEye")->activeSelf()) << "she is blind to the duct";
    duct->OnTriggerExit(PlayerCollider());
    EXPECT_TRUE(Obj("MorvaEye")->activeSelf());
    EXPECT_TRUE(Obj("crouchButton")->activeSelf());

    nook->OnTriggerStay(PlayerCollider());
    EXPECT_TRUE(enemy->playerInHole && enemy->playerHiding);
    nook->OnTriggerExit(PlayerCollider());
    EXPECT_FALSE(enemy->playerInHole || enemy->playerHiding);
}

// The player's object is off during the climb and is put down at a fixed place at the end. The
// times are bracketed by 0.05 s on each side: about 2.1 s for going out and 1.75 s for coming in,
// each counted from its own call.
TEST_F(Hiding, TheWindowClimbTakesTheBodyAwayForItsTime) {
    WakeUp();
    auto* climb = Obj("window")->GetComponent<PlayerWindowController>();
    enemy->seePlayer = true;
    double t0 = world.time();
    climb->jumpOut();
    EXPECT_FALSE(enemy->seePlayer);
    EXPECT_TRUE(Obj("camIndoor")->activeSelf());
    RunUntil(t0 + 2.05);
    EXPECT_FALSE(player->activeSelf());
    RunUntil(t0 + 2.15);
    EXPECT_TRUE(player->activeSelf());
    // The height is left out, as the body settles its capsule on the floor below the given point.
    EXPECT_LT(Across(player->transform().position(), climb->PlayerOutPos), 0.3f);
    EXPECT_NEAR(DeltaAngle(Yaw(*player), -180), 0, 0.5f);
    EXPECT_FALSE(Obj("camIndoor")->activeSelf());
    EXPECT_FALSE(Obj("holeCollider")->activeSelf());

    // The start is taken again because coming in has its own duration, counted from jumpIn().
    t0 = world.time();
    climb->jumpIn();
    RunUntil(t0 + 1.7);
    EXPECT_FALSE(player->activeSelf());
    RunUntil(t0 + 1.8);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_LT(Across(player->transform().position(), climb->PlayerInPos), 0.3f) << ToString(player->transform().position());
}

// The volumes don't start a climb themselves. They set a flag on the player's openDoors, and
// leaving the outward volume clears its flag again.
TEST_F(Hiding, StandingByTheWindowOffersTheClimbToTheDoorButton) {
    WakeUp();
    auto* doors = player->GetComponent<openDoors>();
    Obj("CanJumpOut")->GetComponent<CanJumpOut>()->OnTriggerEnter(PlayerCollider());
    EXPECT_TRUE(doors->canJumpOut);
    Obj("CanJumpOut")->GetComponent<CanJumpOut>()->OnTriggerExit(PlayerCollider());
    EXPECT_FALSE(doors->canJumpOut);
    Obj("CanJumpIn")->GetComponent<CanJumpIn>()->OnTriggerEnter(PlayerCollider());
    EXPECT_TRUE(doors->canJumpIn);
}

TEST_F(Hiding, HiddenUnderBedOneInFrontOfHerTheDayEndsOnce) {
    WakeUp();
    auto* days = Obj("GameController")->GetComponent<startNewDay>();
    // The count is read first and later compared with day + 1, so the test doesn't depend on the
    // day the scene starts with.
    const float day = days->daysCounter;
    player->transform().SetPosition(Obj("bedButton1Pos")->transform().position());
    // She stands in the room and sees the player slip under the bed.
    GameObject* her = world.FindIncludingInactive("Morva");
    her->transform().SetPosition(Obj("PlayerStartPos")->transform().position() + Vec3{1.5f, 0, 1.0f});
    // The sighting is set by hand, so the test doesn't wait for her eye to find the player before
    // the click.
    enemy->seePlayer = true;
    RunFor(0.1);
    Obj("bedButton1")->GetComponent<HideButton>()->TaskOnClick();
    // Gives her up to 60 s to reach the bed and end the day. It stops at the first change of the
    // count, and the 20 s after that would reveal a second day end.
    StepUntil([&] { return days->daysCounter != day; }, 60);
    ASSERT_EQ(days->daysCounter, day + 1) << "she never pulled the player out";
    RunFor(20);
    EXPECT_EQ(days->daysCounter, day + 1) << "one day end, not two";
}

}  // namespace
}  // namespace morva
