// Scripts the animation tests put on animated objects.
#pragma once

#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace morva::testing {

// Counts footfalls called by clip events and notes the frame of each.
class StepCounter : public Behaviour {
public:
    int steps = 0;
    std::vector<uint64_t> frames;
    void step() {
        ++steps;
        frames.push_back(world().frameCount());
    }
    void land() { frames.push_back(1000000 + world().frameCount()); }
    static void Reflect(TypeBuilder<StepCounter>& t) { t.Field("steps", &StepCounter::steps).Method("step", &StepCounter::step).Method("land", &StepCounter::land); }
};

}  // namespace morva::testing
