// The freeze: controls and speeds off for ten seconds, her eye and ears on
// the player, the overlay fading in and out, the ice breaking; releasing a
// crouched player, a player already caught, and a capsule of another height.
#include "game/enemy/perception.h"
#include "game/player/freeze.h"
#include "player_fixture.h"

namespace morva {
namespace {

// The starting values differ from the ones the tests expect, so a change can be seen: the eye's
// range is 5 before it becomes 200, and the overlay has alpha 0.6 before it is cleared.
// PlayerFreeze finds its parts by name or by path, so renaming an object here means changing its
// reference too.
const char* kFreezeObjects = R"(
  {"name": "MorvaEye", "components": [{"type": "EnemyEye", "seeRange": 5}]},
  {"name": "joystick"}, {"name": "crouchButton"}, {"name": "allBedButtons"}, {"name": "doorRay"}, {"name": "pickUpRay"},
  {"name": "IceBreak", "components": [{"type": "AudioSource"}, {"type": "IceBreakSound", "iceBreak": "Ice"}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "FreezeScreen", "components": [{"type": "Image", "color": [0.7, 0.85, 1, 0.6]}]}]},
  {"name": "GameController", "components": [{"type": "PlayerFreeze", "FreezeScreen": "HUD/FreezeScreen",
    "Morva": "Morva", "footstepScriptHolder": "Player/Head/Main Camera", "player": "Player",
    "playerHead": "Player/Head", "MorvaEye": "MorvaEye", "crawlButtonParent": "crouchButton",
    "joystick": "joystick", "allBedButtons": "allBedButtons", "doorRay": "doorRay", "pickUpRay": "pickUpRay",
    "iceBreakSoundHolder": "IceBreak"}]})";

// Controls and rays are kept apart because they part ways at the end: a caught player gets the
// rays back but not the controls.
const char* kControls[] = {"joystick", "crouchButton", "allBedButtons"};
const char* kRays[] = {"doorRay", "pickUpRay"};

class Freeze : public testing::PlayerTest {
protected:
    // Her eye is here for its colour and range only.
    Freeze() { ExpectWarnings({"EnemyEye.myTransform on", "EnemyEye.target on", "EnemyEye.cam on", "EnemyEye.morva on"}); }
    // The objects above are added to the player's scene, and the three components are looked up
    // once, so a test can compare the same ones before, during and after a freeze.
    void SetUp() override {
        LoadPlayer({0, 1.4f, 0}, kFreezeObjects);
        freeze = world.Find("GameController")->GetComponent<PlayerFreeze>();
        overlay = world.Find("FreezeScreen")->GetComponent<Image>();
        eye = world.Find("MorvaEye")->GetComponent<EnemyEye>();
    }
    // The search includes inactive objects because the freeze switches these off. A plain Find
    // could return null just when the answer should be false.
    bool On(const char* name) { return world.FindIncludingInactive(name)->activeSelf(); }
    void ExpectSpeeds(float f, float b, float s) {
        EXPECT_FLOAT_EQ(controller->forwardSpeed, f);
        EXPECT_FLOAT_EQ(controller->backwardSpeed, b);
        EXPECT_FLOAT_EQ(controller->sidestepSpeed, s);
    }
    PlayerFreeze* freeze = nullptr;
    Image* overlay = nullptr;
    EnemyEye* eye = nullptr;
};

// The scene gives the overlay alpha 0.6, so the 0 has to be set as the freeze component starts.
TEST_F(Freeze, StartsWithAClearOverlayAndTenSeconds) {
    EXPECT_FLOAT_EQ(overlay->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(freeze->timerCount, 10.0f);
}

TEST_F(Freeze, HoldsThePlayerTenSecondsThenTheIceBreaks) {
    // The enemy is put in the middle of a search, so the timer going to 0 and the two flags going
    // off are real changes and not their starting state.
    enemy->timerSearch = 5;
    enemy->startTimerSearch = true;
    enemy->MorvaSearching = true;
    steps->walk();
    freeze->playerFreezeStuck();
    EXPECT_TRUE(freeze->playerStuckTimer);
    EXPECT_TRUE(freeze->freezeON);
    ExpectSpeeds(0, 0, 0);
    for (const char* c : kControls) EXPECT_FALSE(On(c)) << c;
    for (const char* r : kRays) EXPECT_FALSE(On(r)) << r;
    EXPECT_FLOAT_EQ(enemy->timerSearch, 0);
    EXPECT_TRUE(enemy->morvaHearObject);
    EXPECT_FALSE(enemy->startTimerSearch);
    EXPECT_FALSE(enemy->MorvaSearching);
    EXPECT_FLOAT_EQ(eye->seeRange, 200.0f);
    EXPECT_FALSE(bob->IsPlaying(FPSControllerNEW::kHeadBob));

    // The stick stays fully forward through the whole freeze and after it. The same input must
    // move the player nowhere for 9.9 s and then more than 1 m within half a second of the
    // release.
    Stick(0, 1);
    Vec3 at = body->transform().position();
    // The runs of 9.9 s and 0.2 s bracket the ten-second limit: still held and silent at 9.9,
    // released with one ice sound at 10.1.
    RunFor(9.9);
    EXPECT_NEAR(Distance(body->transform().position(), at), 0, 1e-3f);
    EXPECT_TRUE(freeze->playerStuckTimer);
    EXPECT_EQ(audio().CountPlays("Ice"), 0);
    RunFor(0.2);
    EXPECT_FALSE(freeze->playerStuckTimer);
    // The timer is full again after the release, which lets the next playerFreezeStuck() hold for
    // the whole ten seconds.
    EXPECT_FLOAT_EQ(freeze->timerCount, 10.0f);
    EXPECT_TRUE(freeze->freezeOFF);
    ExpectSpeeds(5, 4, 5);
    for (const char* c : kControls) EXPECT_TRUE(On(c)) << c;
    for (const char* r : kRays) EXPECT_TRUE(On(r)) << r;
    EXPECT_EQ(audio().CountPlays("Ice"), 1);
    RunFor(0.5);
    EXPECT_GT(Distance(body->transform().position(), at), 1.0f);
}

// freezeON marks the fade-in and freezeOFF the fade-out. The first drops as soon as the alpha has
// passed 0.9, well before the player is released, and the second is raised at the release and
// drops when the alpha is back at 0.
TEST_F(Freeze, TheOverlayFadesInWhileHeldAndOutAfterwards) {
    freeze->playerFreezeStuck();
    float last = overlay->alpha();
    double clearedAt = -1;
    // A clearedAt of -1 means the fade-in is still running. The 9.9 s limit keeps the loop inside
    // the freeze, so the fade-out can't disturb the check that alpha never falls.
    while (world.time() < 9.9 && clearedAt < 0) {
        world.Step(0.02f);
        EXPECT_GE(overlay->alpha(), last);
        last = overlay->alpha();
        if (!freeze->freezeON) clearedAt = world.time();
    }
    ASSERT_GT(clearedAt, 0) << "the fade-in never passed 0.9";
    EXPECT_GT(overlay->alpha(), 0.9f);
    RunUntil(10.5);
    ASSERT_TRUE(freeze->freezeOFF);
    // The limit of 8 s ends the loop if the fade-out never finishes, and the check below then
    // reports it.
    double end = world.time() + 8;
    while (freeze->freezeOFF && world.time() < end) world.Step(0.02f);
    EXPECT_FALSE(freeze->freezeOFF);
    EXPECT_FLOAT_EQ(overlay->alpha(), 0.0f);
}

TEST_F(Freeze, ReleaseGivesTheSpeedsThatGoWithTheCapsule) {
    const struct {
        float height;
        float f, b, s;
    } cases[] = {{2.76f, 5, 4, 5}, {1.8f, 1, 1, 1}, {2.0f, 0, 0, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE("height " + std::to_string(c.height));
        capsule->height = c.height;
        freeze->playerFreezeStuck();
        RunFor(10.1);
        ExpectSpeeds(c.f, c.b, c.s);
        capsule->height = 2.76f;
    }
}

TEST_F(Freeze, ACapturedPlayerStaysWithoutControlsWhenTheIceBreaks) {
    freeze->playerFreezeStuck();
    RunFor(5);
    // The capture comes at 5 s, halfway through the freeze. The timer still runs out at ten
    // seconds, but then the speeds stay 0, the controls stay off and no ice sound plays.
    enemy->playerGetCaught = true;
    RunFor(5.1);
    ExpectSpeeds(0, 0, 0);
    for (const char* c : kControls) EXPECT_FALSE(On(c)) << c;
    for (const char* r : kRays) EXPECT_TRUE(On(r)) << r;
    EXPECT_EQ(audio().CountPlays("Ice"), 0);
}

// In the first five passes exactly one flag is true, as strcmp gives 0 for the matching name
// alone. In the "eye off" pass all five are false and the eye's object is switched off instead.
TEST_F(Freeze, HerEyeStaysAsItWasWhileSheIsKnockedOutOrItIsOff) {
    const char* flags[] = {"hitByArrow", "hitByGun", "hitByCar", "bastuKilled", "freeze", "eye off"};
    for (const char* f : flags) {
        SCOPED_TRACE(f);
        enemy->hitByArrow = !strcmp(f, "hitByArrow");
        enemy->hitByGun = !strcmp(f, "hitByGun");
        enemy->hitByCar = !strcmp(f, "hitByCar");
        enemy->bastuKilled = !strcmp(f, "bastuKilled");
        enemy->freeze = !strcmp(f, "freeze");
        world.FindIncludingInactive("MorvaEye")->SetActive(strcmp(f, "eye off") != 0);
        // The range is put back each time, so one failing case doesn't make the following ones
        // fail as well.
        eye->seeRange = 5;
        freeze->playerFreezeStuck();
        EXPECT_FLOAT_EQ(eye->seeRange, 5.0f);
    }
}

}  // namespace
}  // namespace morva
