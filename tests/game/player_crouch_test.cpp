// Crouching: the button's toggle (capsule, head, speeds, sounds, pictures),
// standing up from either state, the Ctrl key, the feet staying on the floor,
// and the zones that hide the button.
#include "game/player/crawl.h"
#include "player_fixture.h"

namespace morva {
namespace {

// Crouching is driven here by a button click, by direct calls on the crouch script and by a key
// fed to the input. The outcome is read from the capsule, the head, the controller's speeds and
// the button's image. The JSON returned here is appended to the shared player rig, and SetUp loads
// the result and caches the components before each test. ExpectStanding and ExpectCrouched spell
// out the two full states, so a test changes state and then calls one of them.
std::string ButtonAndZone() {
    return R"({"name": "CrouchButton", "components": [{"type": "Image"}, {"type": "Button"},
       {"type": "playerCrawl", "player": "Player", "playerHead": "Player/Head", "soundHolder": "Sounds",
        "standTexture": "StandPic", "crouchTexture": "DuckPic", "button": "CrouchButton", "btn1": "CrouchButton"}]},
      {"name": "LowCeiling", "position": [10, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
        {"type": "hideCrouchButton", "crouchButton": "CrouchButton"}]})";
}

class Crouching : public testing::PlayerTest {
protected:
    // Builds the scene itself instead of calling LoadPlayer, because the asset table has to be
    // edited before loading. The inherited camera, steps, bob and enemy pointers therefore stay
    // null in these tests.
    void SetUp() override {
        std::string scene = testing::PlayerScene({0, 1.4f, 0}, ButtonAndZone());
        // The button's two pictures.
        scene.replace(scene.find(R"("assets": {)"), 11,
                      R"("assets": {"sprite": {"StandPic": {"texture": "wood"}, "DuckPic": {"texture": "metal"}},)");
        Load(scene);
        body = world.Find("Player");
        controller = body->GetComponent<FPSControllerNEW>();
        capsule = body->GetComponent<CharacterController>();
        crawl = world.Find("CrouchButton")->GetComponent<playerCrawl>();
        button = world.Find("CrouchButton")->GetComponent<Button>();
        image = world.Find("CrouchButton")->GetComponent<Image>();
        RunFor(0.3);
    }
    Vec3 Head() { return world.Find("Head")->transform().localPosition(); }
    // Half the height is taken off the centre, so the result compares across both states: a centre
    // of 1.38 standing and one of 0.9 crouched both give 0.
    float Feet() { return body->transform().position().y - capsule->height / 2; }
    std::string Picture() { return image->sprite() ? image->sprite()->name() : "none"; }
    void ExpectStanding() {
        EXPECT_FALSE(crawl->PlayerHukarSig);
        EXPECT_FALSE(controller->playerCrouch);
        EXPECT_FLOAT_EQ(capsule->height, 2.76f);
        EXPECT_FLOAT_EQ(Head().y, 0.786f);
        EXPECT_FLOAT_EQ(controller->forwardSpeed, 5);
        EXPECT_FLOAT_EQ(controller->backwardSpeed, 4);
        EXPECT_FLOAT_EQ(controller->sidestepSpeed, 5);
        EXPECT_EQ(Picture(), "StandPic");
    }
    void ExpectCrouched() {
        EXPECT_TRUE(crawl->PlayerHukarSig);
        EXPECT_TRUE(controller->playerCrouch);
        EXPECT_FLOAT_EQ(capsule->height, 1.8f);
        EXPECT_FLOAT_EQ(Head().y, 0.016f);
        EXPECT_FLOAT_EQ(controller->forwardSpeed, 1);
        EXPECT_FLOAT_EQ(controller->backwardSpeed, 1);
        EXPECT_FLOAT_EQ(controller->sidestepSpeed, 1);
        EXPECT_EQ(Picture(), "DuckPic");
    }
    playerCrawl* crawl = nullptr;
    Button* button = nullptr;
    Image* image = nullptr;
};

TEST_F(Crouching, TheButtonTogglesCrouchAndStand) {
    button->Click();
    ExpectCrouched();
    EXPECT_EQ(audio().CountPlays("Duck"), 1);
    button->Click();
    ExpectStanding();
    EXPECT_EQ(audio().CountPlays("Rise"), 1);
}

TEST_F(Crouching, TheButtonDoesNothingOnceTheCrouchScriptIsGone) {
    world.Destroy(crawl);
    // The script is gone from the world while the button object stays, so the fixture must not
    // keep a pointer to it.
    crawl = nullptr;
    RunFor(0.1);
    button->Click();
    EXPECT_FALSE(controller->playerCrouch);
    EXPECT_FLOAT_EQ(capsule->height, 2.76f);
    EXPECT_EQ(audio().CountPlays("Duck"), 0);
}

TEST_F(Crouching, TheFeetStayOnTheFloorBothWays) {
    const float feet = Feet();
    crawl->TaskOnClick();
    RunFor(0.5);
    EXPECT_NEAR(Feet(), feet, 0.02f);
    EXPECT_TRUE(capsule->isGrounded());
    EXPECT_FLOAT_EQ(controller->timeInAir, 0);
    crawl->TaskOnClick();
    RunFor(0.5);
    EXPECT_NEAR(Feet(), feet, 0.02f);
    EXPECT_TRUE(capsule->isGrounded());
}

TEST_F(Crouching, StandUpStandsFromEitherState) {
    crawl->standUp();
    ExpectStanding();
    crawl->TaskOnClick();
    crawl->standUp();
    ExpectStanding();
    // The first call came while already standing, so a count of 2 shows that standUp plays its
    // sound even when nothing changes.
    EXPECT_EQ(audio().CountPlays("Rise"), 2);
}

TEST_F(Crouching, TheCtrlKeyPressesTheButtonWhileItCanBePressed) {
    input().FeedKey(Key::LeftControl, true);
    world.Step(0.02f);
    input().FeedKey(Key::LeftControl, false);
    world.Step(0.02f);
    ExpectCrouched();
    // The player is already crouched, so a key press that still got through would stand them up
    // and fail the last check.
    button->SetInteractable(false);
    input().FeedKey(Key::LeftControl, true);
    world.Step(0.02f);
    ExpectCrouched();
}

TEST_F(Crouching, ALowCeilingZoneHidesTheButtonWhileThePlayerIsInIt) {
    crawl->TaskOnClick();
    // Half the crouched height is 0.9, so a centre at 0.92 starts the feet 0.02 above the floor.
    Teleport({10, 0.92f, 0});
    RunFor(0.1);
    EXPECT_FALSE(world.FindIncludingInactive("CrouchButton")->activeSelf());
    Stick(1, 0);  // crawl out sideways
    // The zone spans x 8 to 12. At the crouched sidestep speed of 1, three seconds lead from 10 to
    // about 13, past 12.4, where the capsule's 0.4 radius has cleared the edge.
    RunFor(3.0);
    Stick(0, 0);
    EXPECT_GT(body->transform().position().x, 12.4f);
    EXPECT_TRUE(world.FindIncludingInactive("CrouchButton")->activeSelf());
}

}  // namespace
}  // namespace morva
