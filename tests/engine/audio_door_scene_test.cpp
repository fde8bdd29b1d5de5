// The door demo scene of the test fixtures, and sounds started by clip events.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/core/scene_loader.h"

namespace morva {
namespace {

constexpr float kFrame = 0.02f;

TEST(DoorDemo, DoorOpensByItsClipAndTheAudioLogShowsTheCreak) {
    World world;
    world.SetContentDir(MORVA_TEST_DATA_DIR "/fixtures");
    auto result = world.LoadSceneNow("DoorDemo");
    ASSERT_TRUE(result.ok) << result.error;
    world.Step(kFrame);
    auto& audio = world.GetModule<AudioSystem>();
    ASSERT_EQ(audio.CountPlays("doorCreak"), 1);
    const PlayRecord& creak = audio.playLog().front();
    EXPECT_EQ(creak.source, "DemoDoor");
    EXPECT_EQ(creak.frame, 1u);
    EXPECT_FLOAT_EQ(creak.volume, 0.9f);
    EXPECT_NE(audio.activeListener(), nullptr);

    GameObject* leaf = world.FindPath("DemoDoor/Hinge/Leaf");
    const Vec3 closed{0, 1, 0};
    world.Run(1.3f, kFrame);
    EXPECT_FALSE(world.Find("DemoDoor")->GetComponent<Animation>()->IsPlaying("DemoDoorOpen"));
    EXPECT_NEAR(world.FindPath("DemoDoor/Hinge")->transform().localEulerAngles().y, 95.0f, 0.01f);
    EXPECT_GT(Distance(leaf->transform().position(), closed), 0.5f);  // the leaf swung out
    EXPECT_EQ(audio.CountPlays("doorCreak"), 1);  // once per opening
}

TEST(DoorDemo, ClipEventThatSwitchesOnASoundStartsItInTheSameFrame) {
    // The first sound in a world is made while the clips are sampled: the
    // audio module comes to life in the middle of the frame's late phase.
    World world;
    SceneLoader loader(world);
    auto result = loader.LoadText(R"({
        "assets": {"clip": {"Ring": {"length": 0.1, "events": [{"time": 0.05, "call": "Play"}]}},
                   "sound": {"bell": {"synth": "tone", "seconds": 0.5}}},
        "objects": [{"name": "Clock", "components": [
            {"type": "Animation", "clip": "Ring"},
            {"type": "AudioSource", "clip": "bell"}]}]})", "fixture.json");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(world.FindModule<AudioSystem>(), nullptr);
    world.Run(0.1f, kFrame);
    ASSERT_NE(world.FindModule<AudioSystem>(), nullptr);
    EXPECT_EQ(world.FindModule<AudioSystem>()->CountPlays("bell"), 1);
    EXPECT_TRUE(world.Find("Clock")->GetComponent<AudioSource>()->IsPlaying());
}

}  // namespace
}  // namespace morva
