// The player's rig for the player tests: a floor, the capsule with its
// controller, head, camera (head-bob clips, footsteps), ground probe, the
// enemy's controller, the sound bank and the falling wind. `extra` adds
// objects (zones, bodies, buttons) to the same scene.
#pragma once

#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "game/enemy/morva_controller.h"
#include "game/player/footsteps.h"
#include "game/player/fps_controller.h"
#include "game_fixture.h"

namespace morva::testing {

inline std::string V3(Vec3 v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// A loop clip of one second with a footfall at 0.25 and 0.75 s.
inline std::string BobClip() {
    return R"({"length": 1.0, "wrap": "loop", "curves": [{"position": [[0, 0, 0, 0], [0.5, 0, -0.03, 0], [1, 0, 0, 0]]}],
               "events": [{"time": 0.25, "call": "step"}, {"time": 0.75, "call": "step"}]})";
}

// `at` is the capsule's centre; the floor's top is at y = 0 and carries `floorTag`.
inline std::string PlayerScene(Vec3 at = {0, 1.40f, 0}, const std::string& extra = "", const std::string& floorTag = "golv") {
    return R"({"assets": {
      "clip": {"HeadBobAnimation": )" + BobClip() + R"(, "HeadBobAnimation2": )" + BobClip() +
           R"(, "HeadBobAnimation3": )" + BobClip() + R"(,
               "playerHurt": {"length": 0.5, "wrap": "once", "curves": [{"position": [[0, 0, 0, 0], [0.5, 0, 0, 0]]}]}},
      "sound": {"Concrete": {"synth": "noise", "seconds": 0.05, "seed": 1},
                "Sticky": {"synth": "noise", "seconds": 0.05, "seed": 2},
                "Gravel": {"synth": "noise", "seconds": 0.05, "seed": 3},
                "Water": {"synth": "noise", "seconds": 0.05, "seed": 4},
                "Land": {"synth": "thump", "seconds": 0.1, "frequency": 60},
                "LandBR": {"synth": "thump", "seconds": 0.1, "frequency": 80},
                "Duck": {"synth": "noise", "seconds": 0.05, "seed": 5},
                "Rise": {"synth": "noise", "seconds": 0.05, "seed": 6},
                "Wind": {"synth": "noise", "seconds": 3.0, "seed": 7},
                "Ice": {"synth": "noise", "seconds": 0.1, "seed": 8}}},
     "objects": [
      {"name": "Floor", "static": true, "tag": ")" + floorTag + R"(", "position": [0, -0.1, 0],
       "components": [{"type": "BoxCollider", "size": [400, 0.2, 400]}]},
      {"name": "Player", "tag": "Player", "position": )" + V3(at) + R"(, "components": [
        {"type": "FPSControllerNEW", "forwardSpeed": 5, "backwardSpeed": 4, "sidestepSpeed": 5,
         "footstepScriptHolder": "Player/Head/Main Camera", "headBobAnimHolder": "Player/Head/Main Camera",
         "soundHolder": "Sounds", "FallsoundHolder": "FallWind", "morva": "Morva", "Player": "Player",
         "checkGround": "Player/checkGround", "cameraPivot": "Player/Head"},
        {"type": "CharacterController", "height": 2.76, "radius": 0.4},
        {"type": "playerCaught"}],
       "children": [
        {"name": "Head", "position": [0, 0.786, 0], "children": [
          {"name": "Main Camera", "components": [
            {"type": "AudioSource"},
            {"type": "Footsteps", "headBob": "Player/Head/Main Camera", "footstepConcrete": ["Concrete"],
             "footstepConcreteSticky": ["Sticky"], "footstepGrus": ["Gravel"], "footstepWater": ["Water"]},
            {"type": "Animation", "playOnEnable": false,
             "clips": ["HeadBobAnimation", "HeadBobAnimation2", "HeadBobAnimation3", "playerHurt"]}]}]},
        {"name": "checkGround", "position": [0, -0.8, 0]}]},
      {"name": "Morva", "components": [{"type": "EnemyAIMorva", "enabled": false}]},
      {"name": "Sounds", "components": [{"type": "soundEffects", "hukaSig": "Duck", "stand": "Rise",
                                         "landSound": "Land", "landBRSound": "LandBR"}]},
      {"name": "FallWind", "components": [{"type": "AudioSource", "volume": 0, "loop": true},
                                          {"type": "playerFallingSound", "fallWindSound": "Wind"}]})" +
           (extra.empty() ? "" : ",\n" + extra) + R"(
    ]})";
}

class PlayerTest : public GameTest {
protected:
    PlayerTest() {
        // The stick is driven through Input, not a touch pad; the capture on
        // the player is bare, so only that it starts is seen.
        ExpectWarnings({"FPSControllerNEW.moveTouchPad on \"Player\": no object", "playerCaught."});
    }
    void LoadPlayer(Vec3 at = {0, 1.40f, 0}, const std::string& extra = "", const std::string& floorTag = "golv") {
        Load(PlayerScene(at, extra, floorTag));
        body = world.Find("Player");
        controller = body->GetComponent<FPSControllerNEW>();
        capsule = body->GetComponent<CharacterController>();
        camera = world.Find("Main Camera");
        steps = camera->GetComponent<Footsteps>();
        bob = camera->GetComponent<Animation>();
        enemy = world.Find("Morva")->GetComponent<EnemyAIMorva>();
        // Settle on the floor.
        RunFor(0.3);
    }
    Input& input() { return world.GetModule<Input>(); }
    // Holds the stick at (h, v) until changed.
    void Stick(float h, float v) {
        input().SetAxisSource(Axis::kHorizontal, this, h);
        input().SetAxisSource(Axis::kVertical, this, v);
    }
    AudioSystem& audio() { return world.GetModule<AudioSystem>(); }
    // Off, move, on: puts the capsule's centre at `at` with nothing carried over.
    void Teleport(Vec3 at) {
        body->SetActive(false);
        body->transform().SetPosition(at);
        body->SetActive(true);
    }
    // Steps until the capsule is on the ground again (at most `limit` seconds).
    void RunUntilLanded(double limit = 5) {
        double end = world.time() + limit;
        world.Step(0.02f);
        while (!capsule->isGrounded() && world.time() < end) world.Step(0.02f);
    }

    GameObject* body = nullptr;
    FPSControllerNEW* controller = nullptr;
    CharacterController* capsule = nullptr;
    GameObject* camera = nullptr;
    Footsteps* steps = nullptr;
    Animation* bob = nullptr;
    EnemyAIMorva* enemy = nullptr;
};

}  // namespace morva::testing
