// Shared set-up of the game tests: a world, a settings store of its own in a
// fresh folder, a seeded random source, and a hand-driven clock.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"

namespace morva::testing {

class GameTest : public ::testing::Test {
protected:
    GameTest() {
        static int counter = 0;
        dataDir = std::filesystem::temp_directory_path() /
                  ("morva_game_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(dataDir);
        SettingsStore::OpenGlobal(dataDir);
        Log::ResetOnce();
    }
    ~GameTest() override { std::filesystem::remove_all(dataDir); }

    // Loads a fixture scene from JSON text; fails the test on a content error.
    void Load(const std::string& json, uint64_t seed = 7) {
        world.random().Seed(seed);
        auto result = SceneLoader(world).LoadText(json, "fixture.json");
        ASSERT_TRUE(result.ok) << result.error;
    }
    // Steps 0.02 s frames until scaled game time reaches `seconds`.
    void RunUntil(double seconds) {
        while (world.time() + 1e-5 < seconds) world.Step(0.02f);
    }
    void RunFor(double seconds) { RunUntil(world.time() + seconds); }
    GameObject* Obj(const char* name) {
        GameObject* o = world.FindIncludingInactive(name);
        EXPECT_NE(o, nullptr) << "no object " << name;
        return o;
    }
    bool Active(const char* name) {
        GameObject* o = world.FindIncludingInactive(name);
        return o && o->activeInHierarchy();
    }

    std::filesystem::path dataDir;
    World world;
};

}  // namespace morva::testing
