// The `Animator` component: named booleans that choose which clip the
// object's Animation plays, as a small table in the scene file:
//
//   { "type": "Animator", "fadeSeconds": 0.25, "defaultState": "ButtonUp",
//     "bools": [ { "name": "getdown", "true": "ButtonDown", "false": "ButtonUp" } ] }
//
// Setting a bool to a new value cross-fades to that value's clip (an empty
// clip name plays nothing); setting the value it already has does nothing.
// States are the clips of the Animation on the same object.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation.h"

namespace morva {

// One row of the table: a bool and the clips it selects.
struct AnimatorBool {
    std::string name;
    std::string whenTrue;
    std::string whenFalse;
    bool value = false;
};

template <>
struct FieldTraits<AnimatorBool> {
    static const FieldType* Get();
};

class Animator : public Component {
public:
    std::vector<AnimatorBool> bools;
    // Cross-fade length when a bool switches clips (0 switches at once).
    float fadeSeconds = 0.25f;
    // Clip played when the animator is switched on (empty: none).
    std::string defaultState;

    // Sets a bool; on a change, cross-fades to the clip the new value selects.
    void SetBool(std::string_view name, bool value);
    // The bool's value (false for an unknown name).
    bool GetBool(std::string_view name) const;
    // Plays a state (a clip of the object's Animation) at once.
    void Play(std::string_view state);
    // Cross-fades to a state over `fadeSeconds`.
    void CrossFade(std::string_view state);
    // True while that state's clip plays.
    bool IsInState(std::string_view state) const;

    static void Reflect(TypeBuilder<Animator>& t) {
        t.Field("bools", &Animator::bools).Field("fadeSeconds", &Animator::fadeSeconds).Field("defaultState", &Animator::defaultState);
    }

protected:
    void EngineEnable() override;

private:
    Animation* animation() const;
};

}  // namespace morva
