// Morva's controller in a small house: chase values, patrol and its waits,
// the new target applied a step late, noise alarms, search and bear traps,
// hunting and losing sight, the teddy alarm, the safety re-route.
#include <string>

#include "engine/physics/collider.h"

#include "enemy_fixture.h"

namespace morva {
namespace {

using testing::HouseOptions;
using testing::MorvaTest;

// Drives Morva's controller in a small built house by writing its fields directly, stepping the
// world and reading back her target, agent, timers and clips. Settings and scene fields go in
// before LoadHouse, because her start-up turns them into chase values and a first patrol point.
// After that a test writes a cause, such as seePlayer or morvaHearObject, and lets steps carry it
// to the agent. Durations are bracketed by a check shortly before and one shortly after the
// moment, so a limit can shift by a few 0.02 s steps without failing but not by much more.
class MorvaController : public MorvaTest {};

// Loads a new house per stored mode, since the values are compared right after loading. Mode 2,
// for example, must give a chase speed of 5.0 and a walk clip speed of 2.7.
TEST_F(MorvaController, ChaseValuesFollowTheStoredDifficulty) {
    struct Case {
        int mode;
        float agentSpeed, walkClipSpeed;
    };
    // Tearing the house down between cases stops her walk clip after its body has gone.
    ExpectWarnings({"clip \"Walk\" on \"MorvaParent/Morva/Anim\": no child \"Body\""});
    // Mode 4 shares the values of mode 0. The last row stores 7, which matches no mode, so 9.5 and
    // 8.5 must come through from the scene fields unchanged.
    const Case cases[] = {{0, 4.3f, 2.0f}, {1, 3.0f, 1.5f}, {2, 5.0f, 2.7f}, {3, 7.0f, 3.3f}, {4, 4.3f, 2.0f},
                          {7, 9.5f, 8.5f}};  // outside the modes: the scene's values stay
    for (const Case& c : cases) {
        SCOPED_TRACE("DiffData " + std::to_string(c.mode));
        SetSetting(keys::DiffData, c.mode);
        // The setting is already stored at this point, so the house loaded next starts under the
        // new mode. Loading first would test the mode of the case before.
        ClearHouse();
        HouseOptions o;
        // The text starts with a comma because it continues a list of fields already begun. Both
        // numbers differ from those of the modes, so a value left untouched can be told from one
        // that was set.
        o.morvaFields = R"(, "morvasVarSpeed": 9.5, "morvasAnimSpeed": 8.5)";
        LoadHouse(o);
        EXPECT_FLOAT_EQ(morva->morvasVarSpeed, c.agentSpeed);
        EXPECT_FLOAT_EQ(morva->morvasAnimSpeed, c.walkClipSpeed);
        // The mode changes the stored chase speed but not the pace she starts with: she patrols at
        // 1.2 in all the cases.
        EXPECT_FLOAT_EQ(agent->speed, 1.2f);
    }
}

// The draw lies between 1 and 32 and two numbers share a point. Integer division of number + 1 by
// 2 gives the index: 1 and 2 lead to Nav1, 31 and 32 to Nav16.
TEST_F(MorvaController, StartPicksAPatrolPointByTheDrawAndFindsThePlayer) {
    LoadHouse();
    ASSERT_GE(morva->number, 1);
    ASSERT_LE(morva->number, 32);
    EXPECT_EQ(TargetName(), "Nav" + std::to_string((static_cast<int>(morva->number) + 1) / 2));
    EXPECT_EQ(morva->player.get(), world.Find("Player"));
    EXPECT_EQ(morva->playerPos.get(), world.Find("Main Camera"));
    EXPECT_EQ(morva->navComponent.get(), agent);
    EXPECT_EQ(morva->nav16.get(), world.Find("Nav16"));
}

// With morvaLock null her start clears hitByGun and then leaves the rest alone: playerInPrison
// keeps its scene value and the references to the agent and the patrol points stay empty. Her step
// then finds no playerPos and is skipped, which is the expected warning.
TEST_F(MorvaController, WithoutHerLockOnlyTheHitFlagsAreCleared) {
    ExpectWarnings({"EnemyAIMorva.playerPos on \"MorvaParent/Morva\": no object, her step skipped"});
    HouseOptions o;
    o.morvaLock = "null";
    o.morvaFields = R"(, "hitByGun": true, "playerInPrison": true)";
    LoadHouse(o);
    EXPECT_FALSE(morva->hitByGun);
    EXPECT_TRUE(morva->playerInPrison);
    EXPECT_EQ(morva->navComponent.get(), nullptr);
    EXPECT_EQ(morva->nav1.get(), nullptr);
}

// Arrival is judged by distanceWaypoint falling below 5 m, not by reaching the point. At 1.2 m/s
// she covers 0.024 m in a step, so the first value under 5 must still be above 4.9.
TEST_F(MorvaController, SheArrivesWithinFiveMetresWaitsTenSecondsAndTakesANewPoint) {
    HouseOptions o;
    o.morvaAt = {-13, 0, 0};
    LoadHouse(o);
    morva->target = world.Find("Nav13");  // (-3, 0, -5): about 11 m away
    ASSERT_TRUE(StepUntil([&] { return morva->waypointStop; }, 20));
    EXPECT_LT(morva->distanceWaypoint, 5.0f);
    EXPECT_GT(morva->distanceWaypoint, 4.9f);
    EXPECT_FALSE(morva->waypointStart);

    // The checks fall at 9.9 s and 10.1 s after arrival. Before the wait ends the target must not
    // change; afterwards the stop and start flags swap and the new target follows from the number
    // drawn.
    RunFor(9.9);
    EXPECT_TRUE(morva->waypointStop);
    EXPECT_EQ(TargetName(), "Nav13");
    RunFor(0.2);
    EXPECT_FALSE(morva->waypointStop);
    EXPECT_TRUE(morva->waypointStart);
    EXPECT_EQ(TargetName(), "Nav" + std::to_string((static_cast<int>(morva->number) + 1) / 2));
}

// newNav changes the target at once but does not touch the agent. The destination is still Nav1
// when read straight after the call, and the next step hands Nav16 on.
TEST_F(MorvaController, TheFirstStepAfterNewNavStillGoesToTheOldTarget) {
    LoadHouse();
    morva->target = world.Find("Nav1");
    Step();
    // Setting the number before the call fixes the outcome: (31 + 1) / 2 is 16. This relies on
    // newNav using the number that is already there.
    morva->number = 31;  // Nav16
    morva->newNav();
    EXPECT_EQ(TargetName(), "Nav16");
    EXPECT_LT(Distance(agent->destination(), DestinationOf("Nav1")), 0.2f);
    Step();
    EXPECT_LT(Distance(agent->destination(), DestinationOf("Nav16")), 0.2f);
}

// newNav gathers the noise objects into NPoints, and one step later none with that tag is left.
// The room clean-up is a separate delayed action, so its counter is compared with the value read
// before the call.
TEST_F(MorvaController, NewNavClearsNoiseObjectsAndTidiesUpFifteenSecondsLater) {
    LoadHouse();
    MakeNoiseMarker({-6, 0, 0});
    // A second noise object under another name, so the count of two does not depend on what the
    // objects are called.
    GameObject* fallen = world.Instantiate(*world.FindTemplate("TempNavObjects"), {-5, 0, 1}, Quat());
    fallen->SetName("Vase(Clone)");
    auto* rooms = world.Find("GameController")->GetComponent<furnitureControlls>();
    const int before = rooms->cleanUpStarts;
    morva->newNav();
    EXPECT_EQ(morva->NPoints.size(), 2u);
    Step();
    EXPECT_EQ(world.FindWithTag("noiseobject"), nullptr);
    // One step has already passed, so the clean-up must not have started at about 14.92 s and must
    // have started once by 15.12 s.
    RunFor(14.9);
    EXPECT_EQ(rooms->cleanUpStarts, before);
    RunFor(0.2);
    EXPECT_EQ(rooms->cleanUpStarts, before + 1);
}

// A noise draws her at chase speed; at the marker she searches 8 s, then patrols on.
TEST_F(MorvaController, NoiseAlarmSendsHerToTheNewestMarkerThenSheSearchesAndDropsATrap) {
    struct Case {
        const char* name;
        int mode;
        bool huntDuringWait;
        bool trap;
    };
    // The trap needs both a mode other than practice and no hunt during the wait. Mode 4 rules it
    // out in the second row, seeing the player in the third.
    const Case cases[] = {{"normal", 0, false, true}, {"practice", 4, false, false}, {"following", 0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSetting(keys::DiffData, c.mode);
        ClearHouse();
        LoadHouse();
        // The older marker lies elsewhere and is renamed, so the two can be told apart when the
        // target is checked. She has to choose the one made last.
        GameObject* old = MakeNoiseMarker({-12, 0, 5});
        old->SetName("TempNavObjects(Clone)Old");
        GameObject* marker = MakeNoiseMarker({-4, 0, -4});
        morva->morvaHearObject = true;
        Step();
        EXPECT_EQ(morva->target.get(), marker);
        EXPECT_FLOAT_EQ(agent->speed, 4.3f);

        ASSERT_TRUE(StepUntil([&] { return morva->MorvaSearching; }, 10));
        EXPECT_TRUE(morva->startTimerSearch);
        // All later times count from here, so the length of her walk to the marker does not
        // matter.
        const double searchStart = world.time();
        // She runs on to the marker itself, then stands and looks around.
        ASSERT_TRUE(StepUntil([&] { return agent->velocity() == Vec3(); }, 4));
        // Her velocity can reach zero before the clip changes; one more step lets the looking
        // animation start.
        Step();
        EXPECT_TRUE(anim->IsPlaying("Look"));
        // The search lasts 8 s: still on at 7.9, over at 8.1. Its end also clears morvaHearObject,
        // since otherwise the same noise would keep its hold on her, and gives her a patrol point,
        // recognised by a name that begins with Nav.
        RunUntil(searchStart + 7.9);
        EXPECT_TRUE(morva->MorvaSearching);
        RunUntil(searchStart + 8.1);
        EXPECT_FALSE(morva->MorvaSearching);
        EXPECT_FALSE(morva->morvaHearObject);
        EXPECT_EQ(morva->target->name().rfind("Nav", 0), 0u) << TargetName();

        // The trap falls 10 s after the search, after a 1 s stop.
        if (c.huntDuringWait) {
            // The wait for the trap runs from 8 s to 18 s, so she sees the player 0.1 s before it
            // ends. A hunt begun this late must still cancel the trap.
            RunUntil(searchStart + 17.9);
            morva->seePlayer = true;
        }
        // 8 s of search, 10 s of waiting and a 1 s stop put the drop at about 19 s. Nothing may
        // lie there at 18.9, and by 19.3 the trap is down if the case expects one.
        RunUntil(searchStart + 18.9);
        EXPECT_EQ(world.Find("BearTrap(Clone)"), nullptr);
        RunUntil(searchStart + 19.3);
        GameObject* trap = world.Find("BearTrap(Clone)");
        EXPECT_EQ(trap != nullptr, c.trap);
        if (trap) EXPECT_LT(Distance(trap->transform().position(), world.Find("BearTrapSP")->transform().position()), 1.5f);
    }
}

// Sight turns following and hunting on within one step. Losing it starts a timer instead of ending
// the hunt, so she keeps following for six seconds and then goes over to a search.
TEST_F(MorvaController, SheHuntsWhileSheSeesThePlayerAndSearchesSixSecondsAfterLosingSight) {
    LoadHouse();
    morva->seePlayer = true;
    Step();
    EXPECT_TRUE(morva->morvaIsFollow);
    EXPECT_TRUE(morva->huntPlayer);
    EXPECT_EQ(morva->target.get(), world.Find("Player"));
    EXPECT_FLOAT_EQ(agent->speed, 4.3f);
    // During a hunt the agent stops 2 m short of its destination, which here is the player.
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 2.0f);

    morva->seePlayer = false;
    Step();
    // Read after the step that noticed the loss, so the timer may be a step ahead of this clock.
    // The margins of 0.1 s cover that.
    const double lost = world.time();
    RunUntil(lost + 5.9);
    EXPECT_TRUE(morva->morvaIsFollow);
    EXPECT_TRUE(morva->seePlayerTimer);
    RunUntil(lost + 6.1);
    EXPECT_FALSE(morva->morvaIsFollow);
    EXPECT_FALSE(morva->huntPlayer);
    EXPECT_TRUE(morva->startTimerSearch);
    EXPECT_TRUE(morva->MorvaSearching);
}

// The music follows the hunt, not the sight itself. After seePlayer drops it needs the six seconds
// of the lost-sight timer, so the test runs 6.2 s before expecting the fade flag to be off.
TEST_F(MorvaController, NightmareHuntTurnsTheHuntMusicOnAndOff) {
    SetSetting(keys::NightMareOnOff, 1);
    LoadHouse();
    auto* music = world.Find("HuntMusic")->GetComponent<fadeUpDownMorvaHunt>();
    morva->seePlayer = true;
    Step();
    EXPECT_TRUE(music->startFade);
    morva->seePlayer = false;
    RunFor(6.2);
    EXPECT_FALSE(music->startFade);
}

TEST_F(MorvaController, TheTeddyTurnsHerEyesRedAndMakesHerHuntUntilSevenSecondsAfterItIsGone) {
    LoadHouse();
    auto* eye = world.Find("MorvaEyeColor")->GetComponent<MeshRenderer>();
    auto* music = world.Find("TeddyMusic")->GetComponent<fadeUpDownTeddyMusic>();
    morva->playerHaveTeddy = true;
    // Ten seconds is longer than the six after which a hunt without sight ends, so a hunt still
    // running here is held up by the teddy.
    RunFor(10);
    EXPECT_NEAR(eye->material().color.r, 0.2264f, 1e-4f);
    EXPECT_FLOAT_EQ(eye->material().color.g, 0.0f);
    EXPECT_TRUE(music->startFade);
    EXPECT_TRUE(morva->morvaIsFollow);  // she never gives up while the teddy is carried
    EXPECT_EQ(morva->target.get(), world.Find("Player"));

    morva->playerHaveTeddy = false;
    Step();
    const double gone = world.time();
    // The red eyes and the music outlast the teddy by seven seconds, checked at 6.9 and 7.1. The
    // eye then returns to 150 / 255, about 0.588, the calm value the practice test also expects.
    RunUntil(gone + 6.9);
    EXPECT_NEAR(eye->material().color.r, 0.2264f, 1e-4f);
    RunUntil(gone + 7.1);
    EXPECT_NEAR(eye->material().color.r, 150 / 255.0f, 1e-4f);
    EXPECT_FALSE(music->startFade);
}

// Both alarms are raised together in mode 4. Neither may colour her eyes, start a hunt or count as
// seeing the player, although outside practice each of them does so in its own test.
TEST_F(MorvaController, InPracticeTheTeddyAndTheStartedCarLeaveHerCalm) {
    SetSetting(keys::DiffData, 4);
    LoadHouse();
    auto* eye = world.Find("MorvaEyeColor")->GetComponent<MeshRenderer>();
    morva->playerHaveTeddy = true;
    morva->playerStartCar = true;
    RunFor(1);
    EXPECT_NEAR(eye->material().color.r, 0.5882f, 1e-3f);
    EXPECT_FALSE(morva->morvaIsFollow);
    EXPECT_FALSE(morva->seePlayer);
}

TEST_F(MorvaController, TheStartedCarMakesHerSeeAndHuntThePlayer) {
    LoadHouse();
    morva->playerStartCar = true;
    Step();
    EXPECT_TRUE(morva->seePlayer);
    EXPECT_TRUE(morva->morvaIsFollow);
}

TEST_F(MorvaController, WithoutANewOrderForEightySecondsSheIsSentToANewPoint) {
    LoadHouse();
    morva->target = world.Find("Far");  // never within 5 m: she never arrives
    // Start-up and loading may already have moved the timer on; zero makes the 80 s count from
    // here.
    morva->safeTimer = 0;
    RunFor(79.9);
    EXPECT_EQ(TargetName(), "Far");
    RunFor(0.2);
    EXPECT_EQ(TargetName(), "Nav" + std::to_string((static_cast<int>(morva->number) + 1) / 2));
    // The re-route must also restart the timer. It fires at about 80 s and is read at 80.1, so a
    // restarted timer shows roughly 0.1, while one left running would show more than 80.
    EXPECT_LT(morva->safeTimer, 0.2f);
}

TEST_F(MorvaController, TheSafetyReRouteLeavesAChaseOfThePlayerAlone) {
    LoadHouse();
    morva->target = world.Find("Player");
    // One step adds 0.02 s and takes the timer from 79.99 past 80, so the limit is crossed without
    // running the whole time. The player as target must survive that crossing.
    morva->safeTimer = 79.99f;
    Step();
    EXPECT_EQ(TargetName(), "Player");
}

TEST_F(MorvaController, ADestroyedTargetIsReplacedByTheFirstPatrolPoint) {
    LoadHouse();
    GameObject* marker = MakeNoiseMarker({-4, 0, 0});
    morva->target = marker;
    world.Destroy(marker);
    // Two steps leave room for the destruction to take effect and for her own step to meet the
    // empty target. The fallback is fixed at Nav1 and does not use the random draw.
    Step(2);
    EXPECT_EQ(TargetName(), "Nav1");
}

TEST_F(MorvaController, SheStaysUprightKeepingOnlyHerHeading) {
    LoadHouse();
    world.Find("Morva")->transform().SetRotation(Quat::Euler(40, 70, 15));
    Step();
    Vec3 e = world.Find("Morva")->transform().eulerAngles();
    // An angle just below zero can read as nearly 360 degrees, so it is wrapped before it is
    // compared with zero.
    EXPECT_NEAR(WrapDegrees(e.x), 0.0f, 0.01f);
    EXPECT_NEAR(WrapDegrees(e.z), 0.0f, 0.01f);
    Vec3 f = world.Find("Morva")->transform().forward();
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);
}

TEST_F(MorvaController, CloseContactTurnsHerToThePlayerAndTargetsThem) {
    LoadHouse();
    GameObject* me = world.Find("Morva");
    Vec3 at = me->transform().position();
    Obj("Player")->transform().SetPosition(at + Vec3(0, 0, -3));  // behind her (she faces +x)
    morva->playerNearMorva = true;
    morva->target = world.Find("Player");
    morva->MorvaGonnaSmack = true;
    morva->startTimerSearch = morva->MorvaSearching = true;  // she stands, so only her own turn counts
    // This step lets the new state settle, so the turn is measured across exactly one step
    // afterwards.
    Step();
    Vec3 before = me->transform().forward();
    Step();
    Vec3 after = me->transform().forward();
    const float turned = Angle(before, after);
    EXPECT_GT(turned, 2.0f);
    // 3.0 x 0.02 is 0.06 radians, about 3.44 degrees. The lower bound of 2 shows that she really
    // turns, and the dot products below show that it is towards the player.
    EXPECT_LE(turned, 3.0f * 0.02f * 57.29578f + 0.01f);  // at most speed x step time, in degrees
    EXPECT_GT(Dot(after, Vec3(0, 0, -1)), Dot(before, Vec3(0, 0, -1)));
    EXPECT_EQ(TargetName(), "Player");
}

// The trigger handlers are called directly, so the result does not depend on physics reporting the
// overlap. Hiding blocks the contact; without it one call sets both flags and the target. Leaving
// clears MorvaGonnaSmack alone.
TEST_F(MorvaController, APlayerLingeringInHerCloseTriggerIsTargetedUnlessHiding) {
    testing::HouseOptions o;
    o.playerAt = {-8, 1.4f, 0};  // right beside her, in her room
    LoadHouse(o);
    auto* playerCollider = Obj("Player")->AddComponent<BoxCollider>();
    morva->playerHiding = true;
    morva->OnTriggerStay(*playerCollider);
    EXPECT_FALSE(morva->MorvaGonnaSmack);
    morva->playerHiding = false;
    morva->OnTriggerStay(*playerCollider);
    EXPECT_TRUE(morva->playerNearMorva);
    EXPECT_TRUE(morva->MorvaGonnaSmack);
    EXPECT_EQ(TargetName(), "Player");
    morva->OnTriggerExit(*playerCollider);
    EXPECT_FALSE(morva->MorvaGonnaSmack);
    EXPECT_TRUE(morva->playerNearMorva);  // kept until her decisions drop it
}

// The two stand 1.4 m apart with the wall between them. Closeness alone must not count as contact:
// neither flag is set and the target stays off the player.
TEST_F(MorvaController, APlayerBeyondTheWallOfHerCloseTriggerIsNoContact) {
    testing::HouseOptions o;
    o.morvaAt = {-0.7f, 0, 3};
    o.playerAt = {0.7f, 1.4f, 3};  // the other side of the wall at x 0
    LoadHouse(o);
    auto* playerCollider = Obj("Player")->AddComponent<BoxCollider>();
    morva->OnTriggerStay(*playerCollider);
    EXPECT_FALSE(morva->playerNearMorva);
    EXPECT_FALSE(morva->MorvaGonnaSmack);
    EXPECT_NE(TargetName(), "Player");
}

TEST_F(MorvaController, HerDecisionsDropTheCloseContactOnlyWhenThePlayerIsFarAndNotTargeted) {
    struct Case {
        bool follow;
        float distance;
        bool targetPlayer;
        bool smack;
        bool nearAfter;
    };
    // At exactly 6.0 m the contact is kept, so the limit is strict. Beyond it, a following Morva
    // drops the contact whatever the other flags say, while one who is not following keeps it if
    // the player is her target or MorvaGonnaSmack is set.
    const Case cases[] = {{true, 3.9f, false, false, true},  {true, 6.0f, false, false, true},
                          {true, 6.1f, true, true, false},   {false, 6.0f, false, false, true},
                          {false, 6.1f, true, false, true},  {false, 6.1f, false, true, true},
                          {false, 6.1f, false, false, false}};
    LoadHouse();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.follow) + " " + std::to_string(c.distance));
        morva->morvaIsFollow = c.follow;
        morva->distance = c.distance;
        morva->target = c.targetPlayer ? morva->player : morva->nav1;
        morva->MorvaGonnaSmack = c.smack;
        // Set again for each row, because an earlier row may have dropped it.
        morva->playerNearMorva = true;
        // Called on its own, not through a step, so the decision works on the distance and target
        // written just above.
        morva->MorvaDecisions();
        EXPECT_EQ(morva->playerNearMorva, c.nearAfter);
    }
}

}  // namespace
}  // namespace morva
