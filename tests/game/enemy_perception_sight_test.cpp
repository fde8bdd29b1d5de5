// Morva's sight: the range table by difficulty, crouching and hiding; the line
// test against walls and trigger volumes; her field of view; the close-view
// volume beside her and its order against the eye within a frame.
#include <string>
#include <vector>

#include "engine/physics/character_controller.h"
#include "game/common/settings_keys.h"
#include "game/enemy/morva_controller.h"
#include "game/enemy/perception.h"
#include "game/player/crawl.h"
#include "game_fixture.h"

namespace morva {

// Writes down what her flag says when her physics step would read it.
class SeenInPhysicsStep : public Behaviour {
public:
    Ref<GameObject> morva;
    std::vector<bool> seen;
    void FixedUpdate() override { seen.push_back(morva->GetComponent<EnemyAIMorva>()->seePlayer); }
    static void Reflect(TypeBuilder<SeenInPhysicsStep>& t) { t.Field("morva", &SeenInPhysicsStep::morva); }
};
MORVA_REGISTER(SeenInPhysicsStep, Behaviour)

namespace {

// Morva at the origin facing +z, her eye 1.8 m up with its view camera; her
// body (layer 10) stands right in front of the eye, so only the inverted mask
// lets her look past it. The player's capsule is centred on its object; rays
// pass through capsules, so she looks for a small solid target at the chest,
// on the layer other rays skip.
const char* kSightScene = R"({"objects": [
  {"name": "Morva", "components": [{"type": "EnemyAIMorva", "enabled": false}], "children": [
    {"name": "Body", "layer": 10, "position": [0, 1.8, 0.6], "components": [{"type": "BoxCollider", "size": [0.6, 0.6, 0.2]}]},
    {"name": "MorvaEye", "position": [0, 1.8, 0], "components": [
      {"type": "Camera", "enabled": false, "fieldOfView": 60, "farClipPlane": 40},
      {"type": "EnemyEye", "myTransform": "Morva/MorvaEye", "target": "Player", "morva": "Morva",
       "playerCrouch": "CrouchButton"}]},
    {"name": "CloseView", "position": [0, 1, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3]},
      {"type": "morvaSeePlayerTrigger", "morva": "Morva"}]}]},
  {"name": "Player", "tag": "Player", "position": [0, 1.38, 8], "components": [
    {"type": "CharacterController", "height": 2.76, "radius": 0.4}]},
  {"name": "CrouchButton", "components": [{"type": "playerCrawl"}]},
  {"name": "Wall", "active": false, "position": [0, 1.5, 4], "components": [{"type": "BoxCollider", "size": [4, 3, 0.2]}]},
  {"name": "Volume", "active": false, "position": [0, 1.5, 4],
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 3, 0.2]}]},
  {"name": "Recorder", "components": [{"type": "SeenInPhysicsStep", "morva": "Morva"}]}
]})";

class Sight : public testing::GameTest {
protected:
    // The crouch button is bare: her sight reads only whether the player crouches.
    Sight() { ExpectWarnings({"playerCrawl.btn1 on \"CrouchButton\": no object"}); }
    void SetUp() override {
        Load(kSightScene);
        enemy = world.Find("Morva")->GetComponent<EnemyAIMorva>();
        eye = world.Find("MorvaEye")->GetComponent<EnemyEye>();
        crawl = world.Find("CrouchButton")->GetComponent<playerCrawl>();
        world.Step(0.02f);
    }
    // Puts the player's centre at (x, z) by switching it off, moving it and on again.
    void PlacePlayer(float x, float z) {
        GameObject* p = world.Find("Player");
        p->SetActive(false);
        p->transform().SetPosition({x, 1.38f, z});
        p->SetActive(true);
    }
    // One frame with her flag set to `before` as it enters the frame's Update.
    bool SeesAfterFrame(bool before) {
        enemy->seePlayer = before;
        world.Step(0.02f);
        return enemy->seePlayer;
    }
    EnemyAIMorva* enemy = nullptr;
    EnemyEye* eye = nullptr;
    playerCrawl* crawl = nullptr;
};

struct RangeCase {
    int diffData;
    bool crouching, hiding;
    float squaredRange;
};

TEST_F(Sight, RangeFollowsTheDifficultyAndHowWellThePlayerIsHidden) {
    const RangeCase cases[] = {
        {2, true, true, 400}, {2, true, false, 600}, {2, false, true, 600}, {2, false, false, 800},
        {3, true, true, 400}, {3, false, true, 600}, {3, false, false, 800},
        {0, true, true, 300}, {0, true, false, 500}, {0, false, true, 500}, {0, false, false, 700},
        {1, true, true, 100}, {1, true, false, 150}, {1, false, true, 150}, {1, false, false, 200},
        {4, true, true, 100}, {4, false, true, 150}, {4, false, false, 200},
    };
    for (const RangeCase& c : cases) {
        SetSetting(keys::DiffData, c.diffData);
        crawl->PlayerHukarSig = c.crouching;
        enemy->playerHiding = c.hiding;
        eye->seeRange = -1;
        world.Step(0.02f);
        EXPECT_EQ(eye->seeRange, c.squaredRange)
            << "DiffData " << c.diffData << ", crouching " << c.crouching << ", hiding " << c.hiding;
    }
}

TEST_F(Sight, ADifficultyOutsideTheModesLeavesTheRangeAsItWas) {
    SetSetting(keys::DiffData, 7);
    eye->seeRange = 42;
    world.Step(0.02f);
    EXPECT_EQ(eye->seeRange, 42);
}

TEST_F(Sight, SheSeesAStandingPlayerAcrossTheRoomButNotThroughAWall) {
    SetSetting(keys::DiffData, 0);  // 700: about 26 m
    EXPECT_TRUE(SeesAfterFrame(false));
    world.FindIncludingInactive("Wall")->SetActive(true);
    world.Step(0.02f);
    EXPECT_FALSE(SeesAfterFrame(true));
}

TEST_F(Sight, ATriggerVolumeInTheWayDoesNotBlockHerView) {
    SetSetting(keys::DiffData, 0);
    world.FindIncludingInactive("Volume")->SetActive(true);
    world.Step(0.02f);
    EXPECT_TRUE(SeesAfterFrame(false));
}

TEST_F(Sight, BeyondHerRangeSheKeepsWhatSheHad) {
    SetSetting(keys::DiffData, 1);  // 200: about 14 m
    PlacePlayer(0, 16);
    world.Step(0.02f);
    EXPECT_FALSE(SeesAfterFrame(false));
    EXPECT_TRUE(SeesAfterFrame(true));
    // A crouching Easy player is safe beyond 10 m only when also in a hiding zone.
    PlacePlayer(0, 11);
    crawl->PlayerHukarSig = true;
    enemy->playerHiding = true;
    EXPECT_FALSE(SeesAfterFrame(false));
    enemy->playerHiding = false;
    EXPECT_TRUE(SeesAfterFrame(false));
}

TEST_F(Sight, APlayerBehindHerInRangeAndInLineIsUnseenEvenIfSeenAFrameAgo) {
    SetSetting(keys::DiffData, 0);
    PlacePlayer(0, -8);
    world.Step(0.02f);
    EXPECT_FALSE(SeesAfterFrame(true));
}

TEST_F(Sight, InThePrisonCellOrACrawlHoleTheEyeNeverSeesButStillLosesThePlayerBehindAWall) {
    SetSetting(keys::DiffData, 0);
    for (bool prison : {true, false}) {
        enemy->playerInPrison = prison;
        enemy->playerInHole = !prison;
        EXPECT_FALSE(SeesAfterFrame(false)) << (prison ? "prison" : "hole");
        EXPECT_TRUE(SeesAfterFrame(true)) << (prison ? "prison" : "hole");
        world.FindIncludingInactive("Wall")->SetActive(true);
        world.Step(0.02f);
        EXPECT_FALSE(SeesAfterFrame(true)) << (prison ? "prison" : "hole");
        world.FindIncludingInactive("Wall")->SetActive(false);
        world.Step(0.02f);
    }
}

TEST_F(Sight, BesideHerTheEyeMissesThePlayerButTheCloseViewSeesThemOnceTheyTouchedHer) {
    SetSetting(keys::DiffData, 0);
    PlacePlayer(1.0f, 0);
    world.Step(0.02f);
    // Not yet in contact: nobody sees the player beside her.
    auto* recorder = world.Find("Recorder")->GetComponent<SeenInPhysicsStep>();
    recorder->seen.clear();
    world.Step(0.02f);
    EXPECT_EQ(recorder->seen, std::vector<bool>{false});
    // In contact: the close view sets her flag in the physics step, which her step reads;
    // the eye, later in the same frame, clears it again (the player is out of her view).
    enemy->playerNearMorva = true;
    recorder->seen.clear();
    world.Step(0.02f);
    EXPECT_EQ(recorder->seen, std::vector<bool>{true});
    EXPECT_FALSE(enemy->seePlayer);
    // Walking out of the volume sees the player once more, as they leave.
    world.Find("Player")->GetComponent<CharacterController>()->Move({2.0f, 0, 0});
    recorder->seen.clear();
    world.Step(0.02f);
    EXPECT_EQ(recorder->seen, std::vector<bool>{true});
    recorder->seen.clear();
    world.Step(0.02f);
    EXPECT_EQ(recorder->seen, std::vector<bool>{false});
}

TEST_F(Sight, ThePlayersCapsuleMovesFreelyAroundTheTargetSheLooksFor) {
    auto* mover = world.Find("Player")->GetComponent<CharacterController>();
    for (int i = 0; i < 10; ++i) {
        mover->Move({0.1f, 0, 0});
        world.Step(0.02f);
    }
    EXPECT_NEAR(world.Find("Player")->transform().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(world.Find("Player")->transform().position().y, 1.38f, 1e-3f);
}

TEST_F(Sight, TheCloseViewIgnoresAnyoneButThePlayer) {
    enemy->playerNearMorva = true;
    GameObject* p = world.Find("Player");
    p->SetTag("Untagged");
    PlacePlayer(1.0f, 0);
    auto* recorder = world.Find("Recorder")->GetComponent<SeenInPhysicsStep>();
    world.Step(0.02f);
    recorder->seen.clear();
    world.Step(0.02f);
    EXPECT_EQ(recorder->seen, std::vector<bool>{false});
}

}  // namespace
}  // namespace morva
