// Morva's second half in a small house: the door table by tag and timer,
// the stairs and gravel under her, the inspection of a bed and a coffin, the
// catch check and both variants of the catch.
#include <string>

#include "engine/audio/audio.h"
#include "enemy_fixture.h"
#include "game/escape/openable_doors.h"

namespace morva {
namespace {

using testing::HouseOptions;
using testing::MorvaTest;

// Puts Morva in front of a door, a bed, a coffin or the player and checks what she does against
// the world clock. The door tests load her facing the leaf, and its tag and seeClosedDoorTimer
// decide when she stops, tries, opens or gives up. The catch tests set hiding flags and place the
// player near her eye, then follow either the inspection of the hiding place or the Playercaught
// routine into the capture component. Tests that need her to stand still set startTimerSearch and
// MorvaSearching together.
class MorvaDoors : public MorvaTest {
protected:
    // Morva 1.6 m in front of the door, facing it, sent to the other room.
    void LoadAtDoor(const std::string& tag, bool carves) {
        // The door sits near x 0, so -1.6 leaves her close enough for the first step to see it.
        // The target is replaced after loading because her start-up picks a patrol point of its
        // own, which could lead her away from the door.
        HouseOptions o;
        o.morvaAt = {-1.6f, 0, 0};
        o.doorTag = tag;
        o.doorCarves = carves;
        LoadHouse(o);
        door = world.Find("DoorFrame")->GetComponent<Animation>();
        morva->target = world.Find("Beyond");
    }
    Animation* door = nullptr;
};

// One row is a timeline for one tag. For innerdoorLocked she plays InnerdoorLocked_d2 while
// trying, InnerdoorOpen_d3 starts at 4 s, and she then walks through, so givesUp is false.
struct DoorCase {
    const char* tag;
    bool carves;          // a locked door keeps her out of the other room
    bool locked;          // morvaSeeLockedDoor rather than morvaSeeDoor
    const char* trying;   // clip while she tries it (first 2 s), or ""
    float opensAt;        // seconds
    const char* opening;  // clip when it opens, or ""
    bool givesUp;         // at 10 s, still in front of it
    bool keepsIgnoring;   // stopSeeLockedDoor after giving up
};
// GoogleTest picks this overload up by its name and parameter type, so a failing row is reported
// by its tag instead of as raw bytes.
void PrintTo(const DoorCase& c, std::ostream* os) { *os << c.tag; }

class MorvaDoorTable : public MorvaDoors, public ::testing::WithParamInterface<DoorCase> {};

// Walks through the row's times in order: trying, standing, opening, walking on and, for the doors
// that stay shut, giving up. Later checks build on the state left by earlier ones, because the
// clock only moves forward.
TEST_P(MorvaDoorTable, EachDoorTagHasItsClipsAtItsTimes) {
    const DoorCase& c = GetParam();
    LoadAtDoor(c.tag, c.carves);
    // Loading has already run one step of 0.02 s in which her timer began, so the start is put
    // back by that much. Without it the checks would run a step late against the timer.
    const double start = world.time() - 0.02;  // the first step already saw the door
    RunUntil(start + 0.25);
    if (*c.trying) EXPECT_TRUE(door->IsPlaying(c.trying));
    RunUntil(start + 1.0);
    EXPECT_TRUE(c.locked ? morva->morvaSeeLockedDoor : morva->morvaSeeDoor);
    // The tolerance of 0.03 s is one and a half steps, enough for the timer and the clock to
    // differ by one.
    EXPECT_NEAR(morva->seeClosedDoorTimer, 1.0f, 0.03f);
    EXPECT_EQ(agent->velocity(), Vec3());  // she stands at the door

    // 0.05 s before the time the opening clip must not be playing and her speed must still be
    // zero; 0.03 s after it the clip must have begun. For a 2 s door that means 1.95 and 2.03.
    RunUntil(start + c.opensAt - 0.05);
    if (*c.opening) EXPECT_FALSE(door->IsPlaying(c.opening));
    EXPECT_FLOAT_EQ(agent->speed, 0.0f);
    RunUntil(start + c.opensAt + 0.03);
    if (*c.opening) EXPECT_TRUE(door->IsPlaying(c.opening) || door->time(c.opening) > 0);
    // An ordinary door restarts the timer when it opens. Locked doors are left out here, as some
    // of them are given up at ten seconds, well after this moment.
    if (!c.locked) EXPECT_LT(morva->seeClosedDoorTimer, 0.1f);
    RunFor(0.1);
    // Her speed comes back even at a door that stays shut. There the blocked path keeps her in
    // front of it until she gives up.
    EXPECT_FLOAT_EQ(agent->speed, 1.2f);  // she walks on at patrol pace
    if (!c.givesUp) {
        EXPECT_FALSE(morva->morvaSeeDoor || morva->morvaSeeLockedDoor);  // the leaf is out of her way
        EXPECT_NE(agent->velocity(), Vec3());
        return;
    }
    // The give-up is pinned between 9.95 and 10.01 s. Up to then she keeps both the locked-door
    // flag and her old target; afterwards the target has changed and the timer has started again.
    RunUntil(start + 9.95);
    EXPECT_EQ(TargetName(), "Beyond");
    EXPECT_TRUE(morva->morvaSeeLockedDoor);
    RunUntil(start + 10.01);
    if (c.keepsIgnoring) EXPECT_FALSE(morva->morvaSeeLockedDoor);  // the sauna door she tries again at once
    // The steel door is ignored from now on, while the sauna door is not, so her ray may pick that
    // one up again in the same moment.
    EXPECT_EQ(morva->stopSeeLockedDoor, c.keepsIgnoring);
    EXPECT_NE(TargetName(), "Beyond");
    EXPECT_LT(morva->seeClosedDoorTimer, 0.05f);
}

// The two doors that block her path are also the two she gives up on. The tags consist of letters
// and differ from one another, so they can serve directly as test names.
INSTANTIATE_TEST_SUITE_P(
    Tags, MorvaDoorTable,
    ::testing::Values(DoorCase{"innerdoorClosed", false, false, "", 2.0f, "InnerdoorOpen_d2", false, false},
                      DoorCase{"smalldoorClosed", false, false, "", 2.0f, "SmallDoorOpen_d1", false, false},
                      DoorCase{"innerdoorLocked", false, true, "InnerdoorLocked_d2", 4.0f, "InnerdoorOpen_d3", false, false},
                      DoorCase{"steeldoorLocked", true, true, "InnerdoorLocked", 4.0f, "", true, true},
                      DoorCase{"bastudoorLocked", true, true, "", 4.0f, "", true, false}),
    [](const ::testing::TestParamInfo<DoorCase>& info) { return std::string(info.param.tag); });

// Covers a probe that loses the door while she stands at it. With innerdoorClosed and nothing, the
// door is gone after the first step, yet her stop must last the full 2 s and then end.
struct LostDoorCase {
    const char* tag;
    float endsAt;      // seconds: when the door would have opened or been forced
    const char* then;  // what the probe sees from the second step on
};
// Prints both the tag and what follows it, since innerdoorClosed occurs in two rows.
void PrintTo(const LostDoorCase& c, std::ostream* os) { *os << c.tag << " then " << c.then; }

class MorvaLostDoor : public MorvaDoors, public ::testing::WithParamInterface<LostDoorCase> {};

// The stop sets her speed to zero, so something has to set it back even if the ray no longer finds
// the door. If that depended on seeing the door again, she would stand there for good.
TEST_P(MorvaLostDoor, ADoorStopEndsWithItsTimerWhateverTheRaySeesAfterwards) {
    const LostDoorCase& c = GetParam();
    LoadAtDoor(c.tag, false);
    const double start = world.time() - 0.02;  // the first step saw the door and stopped her
    // The case means nothing unless the door has stopped her already, so this is asserted before
    // the door is changed.
    ASSERT_TRUE(morva->morvaSeeDoor || morva->morvaSeeLockedDoor);
    ASSERT_FLOAT_EQ(agent->speed, 0.0f);
    // Switching the frame off leaves the ray nothing to hit. The other cases keep the leaf in
    // place and change its tag, so the ray still hits something that is no longer the same door.
    if (std::string(c.then) == "nothing")
        world.Find("DoorFrame")->SetActive(false);
    else
        world.Find("Door1")->SetTag(c.then);
    RunUntil(start + c.endsAt - 0.1);
    EXPECT_FLOAT_EQ(agent->speed, 0.0f);
    RunUntil(start + c.endsAt + 0.1);
    EXPECT_FLOAT_EQ(agent->speed, 1.2f) << "she still stands where the door stopped her";
    EXPECT_FLOAT_EQ(morva->seeClosedDoorTimer, 0.0f);
    // Her speed is a limit, not a movement; the extra second gives the agent time to get going
    // before its velocity is read.
    RunFor(1.0);
    EXPECT_NE(agent->velocity(), Vec3());
}

INSTANTIATE_TEST_SUITE_P(
    Probes, MorvaLostDoor,
    ::testing::Values(LostDoorCase{"innerdoorClosed", 2.0f, "nothing"}, LostDoorCase{"innerdoorClosed", 2.0f, "Untagged"},
                      LostDoorCase{"smalldoorClosed", 2.0f, "innerdoorOpen"},
                      LostDoorCase{"innerdoorLocked", 4.0f, "nothing"}, LostDoorCase{"bastudoorLocked", 4.0f, "Untagged"}),
    [](const ::testing::TestParamInfo<LostDoorCase>& info) {
        // The tag alone would give two tests the same name, so the second part is joined on, as in
        // innerdoorClosedThenUntagged.
        return std::string(info.param.tag) + "Then" + info.param.then;
    });

TEST_F(MorvaDoors, AfterGivingUpOnALockedDoorSheIgnoresItUntilHerRayLeavesIt) {
    LoadAtDoor("steeldoorLocked", true);
    // The give-up comes at ten seconds, so a limit of 10.5 is enough and still fails if it comes
    // much too late.
    ASSERT_TRUE(StepUntil([&] { return morva->stopSeeLockedDoor; }, 10.5));
    // Her give-up has sent her elsewhere. Holding her in place keeps the ray on the door, so what
    // follows tests the ignoring and not a change of view.
    morva->startTimerSearch = morva->MorvaSearching = true;  // she stands facing the door
    RunFor(1);
    EXPECT_FALSE(morva->morvaSeeLockedDoor);
    EXPECT_FLOAT_EQ(morva->seeClosedDoorTimer, 0.0f);
    EXPECT_TRUE(morva->stopSeeLockedDoor);
    // One step without the locked tag is enough to end the ignoring. When the tag returns, the
    // same door counts as newly seen and the locked-door flag is set again.
    world.Find("Door1")->SetTag("Untagged");
    Step();
    EXPECT_FALSE(morva->stopSeeLockedDoor);
    world.Find("Door1")->SetTag("steeldoorLocked");
    Step();
    EXPECT_TRUE(morva->morvaSeeLockedDoor);
}

// In the house the leaf is an untagged child of the door; the door carries the tag and the clips.
TEST_F(MorvaDoors, SheReadsAnUntaggedLeafAsItsDoorAndWalksOnOnceItStandsOpen) {
    ExpectWarnings({"OpenCloseDoors.Innerdoor on \"DoorFrame\": no object"});
    LoadAtDoor("Untagged", false);
    GameObject* frame = world.Find("DoorFrame");
    // The leaf that the ray hits keeps no tag of its own, so she can learn about the door only
    // from its parent. The tag is set after loading, so here the time starts without the 0.02 s
    // correction.
    frame->SetTag("innerdoorClosed");
    frame->AddComponent<OpenCloseDoors>();
    const double start = world.time();
    RunUntil(start + 1.0);
    EXPECT_TRUE(morva->morvaSeeDoor);
    EXPECT_EQ(agent->velocity(), Vec3());
    // The door opens after 2 s as an ordinary closed one does. While it swings it has no tag, and
    // about a second later it reads innerdoorOpen, which must not stop her again.
    RunUntil(start + 2.05);
    EXPECT_TRUE(door->IsPlaying("InnerdoorOpen_d2") || door->time("InnerdoorOpen_d2") > 0);
    EXPECT_EQ(frame->tag(), "Untagged");  // swinging
    RunUntil(start + 3.1);
    EXPECT_EQ(frame->tag(), "innerdoorOpen");
    EXPECT_FALSE(morva->morvaSeeDoor);
    EXPECT_FLOAT_EQ(agent->speed, 1.2f);
    EXPECT_NE(agent->velocity(), Vec3());
}

// The door is still noticed, as morvaSeeDoor shows, but with the teddy carried it does not take
// her speed away. Five steps are 0.1 s, far less than the 2 s an ordinary stop would last.
TEST_F(MorvaDoors, TheTeddyKeepsHerGoingAtADoor) {
    HouseOptions o;
    o.morvaAt = {-1.6f, 0, 0};
    o.morvaFields = R"(, "playerHaveTeddy": true)";
    LoadHouse(o);
    Step(5);
    EXPECT_TRUE(morva->morvaSeeDoor);
    EXPECT_GT(agent->speed, 0.0f);
}

// In mode 4 a closed door straight ahead leaves both the flag and the timer untouched for a whole
// second.
TEST_F(MorvaDoors, InPracticeSheDoesNotProbeDoors) {
    SetSetting(keys::DiffData, 4);
    LoadAtDoor("innerdoorClosed", false);
    RunFor(1);
    EXPECT_FALSE(morva->morvaSeeDoor);
    EXPECT_FLOAT_EQ(morva->seeClosedDoorTimer, 0.0f);
}

// What lies under her sets two separate things: the stairs raise her reach from 4.0 to 4.5, and
// gravel switches walkGrus on her footsteps. Neither place may set the other's flag.
TEST_F(MorvaDoors, TheStairsLengthenHerReachAndGravelChangesHerSteps) {
    LoadHouse();
    auto* steps = world.Find("Anim")->GetComponent<MorvaFootstep>();
    morva->target = world.Find("Far");
    morva->startTimerSearch = morva->MorvaSearching = true;  // she stands where she is put
    struct Place {
        Vec3 at;
        bool onStairs;
        float reach;
        bool gravel;
    };
    // Plain floor follows both special places, so the rows also show that the reach and the gravel
    // steps go back when she leaves.
    const Place places[] = {{{10, 0.2f, -4}, true, 4.5f, false},
                            {{-5, 0, 0}, false, 4.0f, false},
                            {{10, 0.2f, 4}, false, 4.0f, true},
                            {{-5, 0, 0}, false, 4.0f, false}};
    for (const Place& p : places) {
        SCOPED_TRACE(ToString(p.at));
        // The warp has to succeed, or the checks would describe the place she stood on before.
        ASSERT_TRUE(agent->Warp(p.at));
        Step(2);
        EXPECT_EQ(morva->seeStairs, p.onStairs);
        EXPECT_FLOAT_EQ(morva->attackDistance, p.reach);
        EXPECT_EQ(steps->walkGrus, p.gravel);
    }
}

class MorvaCatch : public MorvaTest {
protected:
    // Her catch starts the player's capture and the under-bed day end, which
    // this house holds only the objects of her side for.
    MorvaCatch() {
        ExpectWarnings({"playerCaught.", "playerCaughtUnderBed.", "playerCrawl.", "bedEyes.morva on \"BedCam1\": no object",
                        "Morva could not call soundEffects.playerGetHit"});
    }
    // The player slips into a hiding place in front of her while she hunts them.
    void HideInFrontOfHer(bool bed) {
        // Sight and following are both set, so the hiding counts as done before her eyes.
        morva->seePlayer = true;
        morva->morvaIsFollow = true;
        // Each place needs two flags: a general one for the kind of hiding and a numbered one for
        // the spot. hidingUnderBed1 leads her to BedTarget1, hidingInCoffin4 to CoffinTarget.
        if (bed) {
            morva->playerHidingUnderBed = morva->hidingUnderBed1 = true;
        } else {
            morva->playerHidingInCoffin = morva->hidingInCoffin4 = true;
        }
    }
    // The offset runs along the world's x axis from her eye, whichever way she faces, and 1.6 m
    // down from it. It has to be called again if she moves.
    void PutPlayerAtHer(float metres) {
        Vec3 eye = morva->morvaEye->transform().position();
        Obj("Player")->transform().SetPosition(eye + Vec3(metres, -1.6f, 0));
    }
    // Looked up at every call, because tests that loop over cases clear the house and a kept
    // pointer would outlive its player.
    playerCaught* Capture() { return world.Find("Player")->GetComponent<playerCaught>(); }
};

TEST_F(MorvaCatch, SheCatchesASeenPlayerInsideHerReach) {
    LoadHouse();
    // She must not walk, or the 4.2 m would shrink and the first check could fail for the wrong
    // reason.
    morva->startTimerSearch = morva->MorvaSearching = true;
    PutPlayerAtHer(4.2f);
    morva->seePlayer = true;
    // At 4.2 m the player is outside a reach of 4.0 and inside one of 4.5, so between the two
    // steps the reach alone decides. The catch then takes effect within a single step.
    morva->attackDistance = 4.0f;
    Step();
    EXPECT_FALSE(morva->playerGetCaught);
    morva->attackDistance = 4.5f;  // on the stairs
    Step();
    EXPECT_TRUE(morva->playerGetCaught);
    EXPECT_TRUE(morva->attackingPlayer);
    EXPECT_TRUE(Capture()->startFOV);
    EXPECT_TRUE(Capture()->morvaTakePlayer);
    EXPECT_FALSE(Active("HukaKnappParent"));
    EXPECT_FLOAT_EQ(agent->speed, 0.0f);
}

// The player stands 1 m away, well inside her reach, and is seen, so the flag of the row is the
// one thing that can hold the catch back.
TEST_F(MorvaCatch, NoCatchWhileThePlayerHidesOrIsOutOfReach) {
    struct Case {
        const char* name;
        // A pointer to a member lets one loop set a different flag for each row.
        bool EnemyAIMorva::*flag;
    };
    const Case cases[] = {{"in a crawl hole", &EnemyAIMorva::playerInHole},
                          {"in the coffin", &EnemyAIMorva::playerHidingInCoffin},
                          {"in the backyard coffin", &EnemyAIMorva::playerHidingInCoffinBackyard},
                          {"in the car", &EnemyAIMorva::playerHidingInCar},
                          {"under a bed", &EnemyAIMorva::playerHidingUnderBed},
                          {"knocked out", &EnemyAIMorva::freeze}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearHouse();
        LoadHouse();
        PutPlayerAtHer(1.0f);
        morva->*c.flag = true;
        morva->seePlayer = true;
        // An allowed catch happens in one step, as the test above shows; three steps give it more
        // than one chance to go wrong.
        Step(3);
        EXPECT_FALSE(morva->playerGetCaught);
    }
}

TEST_F(MorvaCatch, APlayerWhoSlipsUnderABedInFrontOfHerIsPulledOutAfterThreeSeconds) {
    HouseOptions o;
    o.morvaAt = {-10, 0, 4};
    LoadHouse(o);
    HideInFrontOfHer(true);
    Step();
    EXPECT_EQ(TargetName(), "BedTarget1");
    // Her eye keeps reporting the player: the catch check still leaves the bed to the inspection.
    auto seen = [&] {
        // Runs after every step while she approaches: sight is renewed and the player is moved
        // along with her eye, so a catch would be possible all the way if the bed did not prevent
        // it.
        morva->seePlayer = true;
        PutPlayerAtHer(1.0f);
        return morva->distanceWaypoint < 4.0f;
    };
    ASSERT_TRUE(StepUntil(seen, 5));
    const double there = world.time();
    // The three seconds count from the step in which she came within 4 m of the bed target, not
    // from the moment the player hid.
    RunUntil(there + 2.9);
    EXPECT_FALSE(morva->morvaLookUnderBed);
    RunUntil(there + 3.1);
    EXPECT_TRUE(morva->morvaLookUnderBed);
    EXPECT_TRUE(anim->IsPlaying("lookBed"));
    EXPECT_TRUE(world.Find("BedCam1")->GetComponent<bedEyes>()->lookAtMorva);
    EXPECT_FALSE(Active("AllBedButtons"));
    EXPECT_FALSE(Active("OptionButton"));
    // The bed has its own ending: the camera under it turns to her and the buttons vanish, but the
    // ordinary catch flag stays off.
    EXPECT_FALSE(morva->playerGetCaught);
    bool bedSound = false;
    for (const PlayRecord& r : world.GetModule<AudioSystem>().playLog()) bedSound |= r.clip == "pcaught";
    EXPECT_TRUE(bedSound);
    int bedSounds = 0;
    // The log keeps earlier plays, so the count after five more seconds includes the first one. A
    // second inspection in that time would make it two.
    RunFor(5);
    for (const PlayRecord& r : world.GetModule<AudioSystem>().playLog()) bedSounds += r.clip == "pcaught";
    EXPECT_EQ(bedSounds, 1);  // she bends down once per capture
}

// The approach and the three-second wait match those at the bed, but here the wait ends in the
// ordinary capture: morvaTakePlayer and startFOV are set on the player's component.
TEST_F(MorvaCatch, AtTheCoffinSheStartsTheCatchAfterThreeSeconds) {
    HouseOptions o;
    o.morvaAt = {-10, 0, -4};
    LoadHouse(o);
    HideInFrontOfHer(false);
    Step();
    EXPECT_EQ(TargetName(), "CoffinTarget");
    ASSERT_TRUE(StepUntil([&] { return morva->distanceWaypoint < 4.0f; }, 5));
    const double there = world.time();
    RunUntil(there + 2.9);
    EXPECT_FALSE(Capture()->morvaTakePlayer);
    RunUntil(there + 3.1);
    EXPECT_TRUE(Capture()->morvaTakePlayer);
    EXPECT_TRUE(Capture()->startFOV);
    EXPECT_FALSE(Active("AllBedButtons"));
}

TEST_F(MorvaCatch, CaughtLastTimeSheStrikesInTheOpenOrPullsThePlayerFromTheCoffin) {
    struct Case {
        const char* name;
        bool coffin;
        bool dontHit;
        const char* clip;
        int blows;
    };
    // The clip tells the variants apart: Hit_d1 in the open, Hit at the coffin, and idle when
    // dontHitPlayer holds back the blow.
    const Case cases[] = {{"in the open", false, false, "Hit_d1", 1},
                          {"from the coffin", true, false, "Hit", 1},
                          {"without the blow", false, true, "idle", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearHouse();
        HouseOptions o;
        o.morvaFields = std::string(R"(, "playerCaughtLastTime": true, "dontHitPlayer": )") + (c.dontHit ? "true" : "false");
        LoadHouse(o);
        auto* blood = world.Find("GameController")->GetComponent<playerInBeartrap>();
        auto* spider = world.Find("SpiderObject")->GetComponent<spiderControll>();
        // A player in the coffin is inactive, so the routine has to switch them on again and move
        // them to PlayerCoffinPos before she can strike. The checks below also expect the lid to
        // be turned open.
        if (c.coffin) {
            morva->playerHidingInCoffin = true;
            Obj("Player")->SetActive(false);
        }
        // The routine is started directly, without the catch check, so sight and reach play no
        // part here.
        morva->StartRoutine(morva->Playercaught());
        Step();
        EXPECT_TRUE(anim->IsPlaying(c.clip));
        EXPECT_EQ(Capture()->morvaTakePlayer, !c.dontHit);
        if (c.coffin) {
            EXPECT_TRUE(Active("Player"));
            EXPECT_LT(Distance(Obj("Player")->transform().position(), Obj("PlayerCoffinPos")->transform().position()), 0.01f);
            EXPECT_LT(Angle(Obj("CoffinLock")->transform().localRotation(), Quat::Euler(-153.846f, 0, 0)), 0.5f);
        }
        // The spider is told of the catch in one variant, the blow in the open. From the coffin,
        // or without a blow, its counter stays at zero.
        EXPECT_EQ(spider->morvaCaughtPlayerCalls, !c.coffin && !c.dontHit ? 1 : 0);
        // With the step above, the blow must not have landed at 0.82 s and must have landed by
        // 1.02 s. It comes with a delay after the clip starts, and in the variant without a blow
        // the count stays at zero.
        RunFor(0.8);
        EXPECT_EQ(blood->playerHitCalls, 0);
        RunFor(0.2);
        EXPECT_EQ(blood->playerHitCalls, c.blows);
        EXPECT_FLOAT_EQ(agent->speed, 0.0f);
    }
}

// The checks follow without a step, so they cover what the routine does before its first wait. It
// stops her at once but does not start the capture, which would otherwise run alongside the bed's
// own ending.
TEST_F(MorvaCatch, TheCatchLeavesAPlayerUnderABedToTheBedInspection) {
    LoadHouse();
    morva->playerHidingUnderBed = true;
    morva->StartRoutine(morva->Playercaught());
    EXPECT_FALSE(Capture()->morvaTakePlayer);
    EXPECT_FLOAT_EQ(agent->speed, 0.0f);
}

}  // namespace
}  // namespace morva
