// A small room for the physics and navigation tests: a floor, a wall, a
// door, a ramp, stairs and a raised platform with a ledge, plus a script that
// writes down every trigger and collision callback it receives.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace morva::testing {

// Floor top at y = 0 (20 x 20 m). Wall at x = 2 from z = -3 to 3, 3 m high.
// Stairs climb +z from z = 5: four 0.2 m steps, 0.4 m deep, then a landing at 0.8 m.
// Platform 1 m high at x = -6 (x -7.5..-4.5, z -1.5..1.5). Ramp (wedge) at x = 6
// rising from 0 at z = -2 to 1 m at z = 2. Door leaf (not static) at x = -2.
inline const char* kRoomObjects = R"(
  {"name": "Floor", "static": true, "tag": "golv", "position": [0, -0.1, 0],
   "components": [{"type": "BoxCollider", "size": [20, 0.2, 20]}]},
  {"name": "Wall", "static": true, "position": [2, 1.5, 0],
   "components": [{"type": "BoxCollider", "size": [0.2, 3, 6]}]},
  {"name": "Step1", "static": true, "position": [0, 0.1, 5.2], "components": [{"type": "BoxCollider", "size": [2, 0.2, 0.4]}]},
  {"name": "Step2", "static": true, "position": [0, 0.2, 5.6], "components": [{"type": "BoxCollider", "size": [2, 0.4, 0.4]}]},
  {"name": "Step3", "static": true, "position": [0, 0.3, 6.0], "components": [{"type": "BoxCollider", "size": [2, 0.6, 0.4]}]},
  {"name": "Step4", "static": true, "position": [0, 0.4, 6.4], "components": [{"type": "BoxCollider", "size": [2, 0.8, 0.4]}]},
  {"name": "Landing", "static": true, "position": [0, 0.4, 7.6], "components": [{"type": "BoxCollider", "size": [2, 0.8, 2]}]},
  {"name": "Platform", "static": true, "position": [-6, 0.5, 0], "components": [{"type": "BoxCollider", "size": [3, 1, 3]}]},
  {"name": "Ramp", "static": true, "position": [6, 0.5, 0],
   "components": [{"type": "MeshCollider", "mesh": "wedge", "size": [2, 1, 4]}]},
  {"name": "Door", "tag": "innerdoorClosed", "position": [-2, 1.1, 0],
   "components": [{"type": "BoxCollider", "size": [0.1, 2.2, 1]}]}
)";

// Loads the room plus `extraObjects` (a JSON list body, may be empty); fails the test on a load error.
inline void LoadRoom(World& world, const std::string& extraObjects = "") {
    std::string text = std::string("{\"objects\": [") + kRoomObjects + (extraObjects.empty() ? "" : ",") + extraObjects + "]}";
    auto result = SceneLoader(world).LoadText(text, "room.json");
    ASSERT_TRUE(result.ok) << result.error;
}

inline std::vector<std::string>& PhysicsJournal() {
    static std::vector<std::string> journal;
    return journal;
}

// Writes "label.Enter(Other)", "label.Stay(Other)", "label.Exit(Other)", "label.Collision(Other)", "label.FixedUpdate".
class TriggerRecorder : public Behaviour {
public:
    std::string label;
    bool recordFixedUpdate = false;
    // A collider this script switches off from its first enter callback.
    Ref<GameObject> disableOnEnter;

    void OnTriggerEnter(Collider& other) override {
        Note("Enter", other);
        if (auto* o = disableOnEnter.get())
            if (auto* c = o->GetComponent<Collider>()) c->SetEnabled(false);
    }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }
    void OnCollisionEnter(const Collision& c) override { Note("Collision", *c.collider); }
    void FixedUpdate() override {
        if (recordFixedUpdate) PhysicsJournal().push_back(label + ".FixedUpdate");
    }

    static void Reflect(TypeBuilder<TriggerRecorder>& t) {
        t.Field("label", &TriggerRecorder::label)
            .Field("recordFixedUpdate", &TriggerRecorder::recordFixedUpdate)
            .Field("disableOnEnter", &TriggerRecorder::disableOnEnter);
    }

private:
    void Note(const char* what, Collider& other) {
        PhysicsJournal().push_back((label.empty() ? name() : label) + "." + what + "(" + other.name() + ")");
    }
};

// Journal entries that start with `prefix`.
inline std::vector<std::string> EntriesOf(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& e : PhysicsJournal())
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

inline int CountOf(const std::string& entry) {
    int n = 0;
    for (auto& e : PhysicsJournal()) n += e == entry;
    return n;
}

}  // namespace morva::testing
