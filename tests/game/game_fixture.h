// Shared set-up of the game tests: a world, a settings store of its own in a
// fresh folder, a seeded random source, and a hand-driven clock. A test fails
// on any warning it does not expect: fixtures that leave objects out on
// purpose, and tests that provoke a warning, name it with ExpectWarnings.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "tests/support/test_log.h"

namespace morva::testing {

// The warnings and errors among `lines` that contain none of `expected`, one
// line each (with how often it came), or "" when there are none.
inline std::string UnexpectedWarnings(const std::vector<LogLine>& lines, const std::vector<std::string>& expected) {
    std::map<std::string, int> unexpected;
    for (const LogLine& line : lines) {
        if (line.level == LogLevel::Info) continue;
        bool allowed = false;
        for (const std::string& text : expected) allowed = allowed || line.text.find(text) != std::string::npos;
        if (!allowed) ++unexpected[line.text];
    }
    std::string list;
    for (const auto& [text, times] : unexpected)
        list += "\n  " + text + (times > 1 ? " (" + std::to_string(times) + " times)" : "");
    return list;
}

// The warnings the real house may give: the objects that the parts of the
// house still to be built will add (the bear trap and its bar, the car, the
// spray sound, her lock and blind sensor, the third ambience, the spider).
inline constexpr const char* kLaterHouseObjects[] = {
    "endDay.trapButton on \"GameController\": no object",
    "endDay.trapBar on \"GameController\": no object",
    "endDay.carButton on \"GameController\": no object",
    "endDay.spraySoundHolder on \"GameController\": no object",
    "endDay.MorvaEyeLock on \"GameController\": no object",
    "endDay.MorvaBlindSensor on \"GameController\": no object",
    "endDay.Sound3 on \"GameController\": no object",
    "playerCaught.trapButton on \"Player\": no object",
    "playerCaught.trapBar on \"Player\": no object",
    "playerCaught.CarButton on \"Player\": no object",
    "CheckExitDoor.trapButton on \"GameController\": no object",
    "CheckExitDoor.trapBar on \"GameController\": no object",
    "CheckExitDoor.removeBar on \"GameController\": no object",
    "PickUp.spider on \"Player\": no object",
    "PickUp.spiderTrigger on \"Player\": no object",
};

class GameTest : public ::testing::Test {
protected:
    GameTest() {
        static int counter = 0;
        dataDir = std::filesystem::temp_directory_path() /
                  ("morva_game_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(dataDir);
        SettingsStore::OpenGlobal(dataDir);
        Log::ResetOnce();
        // A machine without a sound device runs the tests silent; that is not the test's fault.
        ExpectWarnings({"audio: no sound device could be opened"});
    }
    ~GameTest() override { std::filesystem::remove_all(dataDir); }

    // Allows warnings (and errors) that contain one of `texts`; any other
    // warning the test logs fails it when it ends, with the lines it did not expect.
    void ExpectWarnings(std::initializer_list<std::string> texts) {
        expectedWarnings_.insert(expectedWarnings_.end(), texts.begin(), texts.end());
    }
    void TearDown() override { FailOnUnexpectedWarnings(); }
    // The real house's allowed warnings (kLaterHouseObjects) and nothing else.
    void ExpectTheHousesLaterObjects() {
        for (const char* text : kLaterHouseObjects) expectedWarnings_.emplace_back(text);
    }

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
    // Steps 0.02 s frames until `done` holds (at most `seconds`); false when it never did.
    template <class F>
    bool StepUntil(F done, double seconds) {
        const double end = world.time() + seconds;
        while (world.time() < end) {
            if (done()) return true;
            world.Step(0.02f);
        }
        return done();
    }
    // Puts the active object `name` at `at` at once: switched off, moved and
    // switched on again, as a teleport.
    void Move(const char* name, Vec3 at) {
        GameObject* o = world.Find(name);
        o->SetActive(false);
        o->transform().SetPosition(at);
        o->SetActive(true);
    }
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

private:
    void FailOnUnexpectedWarnings() const {
        const std::string unexpected = UnexpectedWarnings(TestLogLines(), expectedWarnings_);
        if (!unexpected.empty())
            ADD_FAILURE() << "warnings this test does not expect (name them with ExpectWarnings or mend the cause):"
                          << unexpected;
    }

    std::vector<std::string> expectedWarnings_;
};

}  // namespace morva::testing
