// Shared by the interface, input and platform tests: a world loaded from a
// fixture scene, and fingers driven frame by frame at the fixed frame time.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace morva::uitest {

constexpr float kFrame = 0.02f;

// A world with a scene loaded from JSON text; the test fails if it does not load.
struct SceneWorld {
    World world;
    explicit SceneWorld(const std::string& scene) {
        world.MakeCurrent();
        auto result = SceneLoader(world).LoadText(scene, "fixture.json");
        EXPECT_TRUE(result.ok) << result.error;
    }
    Input& input() { return world.GetModule<Input>(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    // A finger comes down at `p` this frame and lifts next frame.
    void Tap(Vec2 p, int finger = 1) {
        input().FeedTouchDown(finger, p);
        Step();
        input().FeedTouchUp(finger, p);
        Step();
    }
    template <class T>
    T* Get(const std::string& name) {
        GameObject* o = world.FindIncludingInactive(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
};

}  // namespace morva::uitest
