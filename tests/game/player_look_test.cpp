// Looking around: the stored sensitivity (150 from an empty store) and the
// yaw and pitch rates it gives, the pitch clamp, no pitch while the player
// object is off, and the captured mouse turning by its movement alone.
#include "game/common/settings_keys.h"
#include "game/daycycle/scene_holders.h"
#include "game/player/camera_look.h"
#include "player_fixture.h"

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

// One mouse movement of 1,000 pixels right and 200 up, fed in even pieces over
// `seconds` of frames of `fps`; returns the yaw and the pitch it gave.
struct MouseTurn {
    float yaw, pitch;
};

class MouseLook : public Look {
protected:
    MouseTurn Move(float fps, float seconds) {
        input().SetMouseLook(true);
        const float yaw0 = Yaw(), pitch0 = look->rotationx;
        const int frames = std::max(1, int(std::lround(fps * seconds)));
        for (int i = 0; i < frames; ++i) {
            input().FeedMouseMove({}, {1000.0f / frames, 200.0f / frames});
            world.Step(1.0f / fps);
        }
        world.Step(1.0f / fps);  // the last piece's frame is over
        return {Yaw() - yaw0, look->rotationx - pitch0};
    }
};

struct FrameRateAndSpeed {
    float fps, seconds;
};
void PrintTo(const FrameRateAndSpeed& c, std::ostream* os) { *os << c.fps << " fps, " << c.seconds << " s"; }
std::string FrameRateAndSpeedName(const ::testing::TestParamInfo<FrameRateAndSpeed>& info) {
    const int tenths = static_cast<int>(info.param.seconds * 10 + 0.5f);
    return std::to_string(static_cast<int>(info.param.fps)) + "fps_" + std::to_string(tenths / 10) + "_" +
           std::to_string(tenths % 10) + "s";
}

class MouseLookAtFrameRate : public MouseLook, public ::testing::WithParamInterface<FrameRateAndSpeed> {};

TEST_P(MouseLookAtFrameRate, OneMovementTurnsTheSameAngleAtAnyFrameRateAndSpeed) {
    Make();
    MouseTurn t = Move(GetParam().fps, GetParam().seconds);
    // 0.08 degrees a pixel at the default sensitivity: 80 and 16 degrees.
    EXPECT_NEAR(t.yaw, 1000 * 0.08f, 0.05f);
    EXPECT_NEAR(t.pitch, 200 * 0.08f, 0.05f);
}

// A flick (0.1 s) and a slow turn (1.5 s) at 30, 60 and 144 frames a second.
INSTANTIATE_TEST_SUITE_P(Frames, MouseLookAtFrameRate,
                         ::testing::Values(FrameRateAndSpeed{30, 0.1f}, FrameRateAndSpeed{30, 1.5f},
                                           FrameRateAndSpeed{60, 0.1f}, FrameRateAndSpeed{60, 1.5f},
                                           FrameRateAndSpeed{144, 0.1f}, FrameRateAndSpeed{144, 1.5f}),
                         FrameRateAndSpeedName);

TEST_F(MouseLook, TheTurnFollowsTheStoredSensitivityAndHasNoCap) {
    SetSetting(keys::slideData, 300);
    Make();
    input().SetMouseLook(true);
    input().FeedMouseMove({}, {1000, 0});  // one frame: far beyond what a swipe axis allows
    world.Step(1.0f / 60);
    EXPECT_NEAR(Yaw(), 160.0f, 0.05f);
}

TEST_F(MouseLook, AReleasedMouseDoesNotTurnAndTheHeadStillStopsAtEighty) {
    Make();
    input().FeedMouseMove({}, {500, 0});
    world.Step(1.0f / 60);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
    input().SetMouseLook(true);
    input().FeedMouseMove({}, {0, 5000});
    world.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(look->rotationx, 80.0f);
    world.Find("Awake")->SetActive(false);
    input().FeedMouseMove({}, {0, -500});
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(look->rotationx, 80.0f) << "no pitch while the player object is off";
}

}  // namespace
}  // namespace morva
