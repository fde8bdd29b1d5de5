// Small scripts the core tests use to record what the runtime did.
#pragma once

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace morva::testing {

// Every callback appends "<label>.<Callback>" to one shared journal.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public Behaviour {
public:
    std::string label;
    bool recordUpdates = true;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { if (recordUpdates) Note("Update"); }
    void FixedUpdate() override { if (recordUpdates) Note("FixedUpdate"); }
    void LateUpdate() override { if (recordUpdates) Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    static void Reflect(TypeBuilder<Recorder>& t) {
        t.Field("label", &Recorder::label).Field("recordUpdates", &Recorder::recordUpdates);
    }

private:
    void Note(const char* what) { Journal().push_back((label.empty() ? name() : label) + "." + what); }
};

// Keeps its object across scene loads from its Start, as the game's settings holders do.
class Keeper : public Behaviour {
public:
    void Start() override { world().DontDestroyOnLoad(&gameObject()); }
};

// A script with every kind of basic field, for the loader tests.
class FieldHolder : public Behaviour {
public:
    float speed = 0;
    int count = 0;
    bool flag = false;
    std::string text;
    Vec2 size;
    Vec3 offset;
    Quat turn;
    Color tint;
    Pose place;
    Ref<GameObject> target;
    Ref<Recorder> recorder;
    std::vector<Ref<GameObject>> points;
    std::vector<float> weights;

    static void Reflect(TypeBuilder<FieldHolder>& t) {
        t.Field("speed", &FieldHolder::speed)
            .Field("count", &FieldHolder::count)
            .Field("flag", &FieldHolder::flag)
            .Field("text", &FieldHolder::text)
            .Field("size", &FieldHolder::size)
            .Field("offset", &FieldHolder::offset)
            .Field("turn", &FieldHolder::turn)
            .Field("tint", &FieldHolder::tint)
            .Field("place", &FieldHolder::place)
            .Field("target", &FieldHolder::target)
            .Field("recorder", &FieldHolder::recorder)
            .Field("points", &FieldHolder::points)
            .Field("weights", &FieldHolder::weights);
    }
};

}  // namespace morva::testing
