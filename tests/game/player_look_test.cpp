// Looking around: the stored sensitivity (150 from an empty store) and the
// yaw and pitch rates it gives, the pitch clamp, and no pitch while the
// player object is off.
#include "game/daycycle/scene_holders.h"
#include "game/daycycle/settings_keys.h"
#include "game/player/camera_look.h"
#include "player_rig.h"

namespace morva {
namespace {

class Look : public testing::PlayerTest {
protected:
    void Make() {
        LoadPlayer({0, 1.4f, 0}, R"({"name": "SensitivityHolder", "components": [{"type": "saveSensitivityData"}]},
                                    {"name": "Awake"})");
        look = camera->AddComponent<CameraFollowExample>();
        look->player = body;
        look->playerHead = world.Find("Head");
        look->playerActive = world.Find("Awake");
        look->senseHolder = world.Find("SensitivityHolder");
        world.Step(0.02f);  // Start
    }
    void Swipe(float x, float y) {
        input().SetAxisSource(Axis::kMouseX, this, x);
        input().SetAxisSource(Axis::kMouseY, this, y);
    }
    float Yaw() const { return body->transform().eulerAngles().y; }
    // Degrees the head looks up (positive) or down.
    float HeadPitchUp() const {
        Vec3 f = world.Find("Head")->transform().forward();
        return std::asin(f.y) * 57.29578f;
    }
    CameraFollowExample* look = nullptr;
};

TEST_F(Look, AnEmptyStoreGivesSensitivity150AndItsTurnRates) {
    Make();
    EXPECT_FLOAT_EQ(world.Find("SensitivityHolder")->GetComponent<saveSensitivityData>()->sliderValue, 150.0f);
    EXPECT_FLOAT_EQ(look->YawSpeed, 150.0f);
    EXPECT_FLOAT_EQ(look->PitchSpeed, 75.0f);
    Swipe(1, 0);
    RunFor(1.0);
    EXPECT_NEAR(Yaw(), 75.0f, 0.2f);  // degrees per second at full deflection
    Swipe(0, 1);
    RunFor(0.4);
    EXPECT_NEAR(look->rotationx, 37.5f * 0.4f, 0.1f);
    EXPECT_NEAR(HeadPitchUp(), 15.0f, 0.1f);
    Swipe(-1, -1);
    RunFor(0.2);
    EXPECT_NEAR(Yaw(), 75.0f - 15.0f, 0.2f);
    EXPECT_NEAR(look->rotationx, 15.0f - 7.5f, 0.1f);
}

TEST_F(Look, TheStoredSensitivityScalesBothRates) {
    SetSetting(keys::slideData, 300);
    Make();
    Swipe(1, 1);
    RunFor(1.0);
    EXPECT_NEAR(Yaw(), 150.0f, 0.2f);
    EXPECT_NEAR(look->rotationx, 75.0f, 1.6f);  // one frame may still run at the old pitch speed
}

TEST_F(Look, TheHeadStopsAtEightyDegreesEitherWay) {
    Make();
    Swipe(0, 1);
    RunFor(4.0);
    EXPECT_FLOAT_EQ(look->rotationx, 80.0f);
    EXPECT_NEAR(HeadPitchUp(), 80.0f, 0.1f);
    Swipe(0, -1);
    RunFor(8.0);
    EXPECT_FLOAT_EQ(look->rotationx, -80.0f);
    EXPECT_NEAR(HeadPitchUp(), -80.0f, 0.1f);
}

TEST_F(Look, NoPitchWhileThePlayerObjectIsOffButTheBodyStillTurns) {
    Make();
    world.Find("Awake")->SetActive(false);
    Swipe(1, 1);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(look->rotationx, 0.0f);
    EXPECT_NEAR(Yaw(), 37.5f, 0.2f);
}

}  // namespace
}  // namespace morva
