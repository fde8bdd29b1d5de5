// What a run of `morva` reports and replays in every mode (headless, in a
// window, before a screenshot): --watch prints watched values as they change,
// --play replays scripted input from the first frame on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace morva {

// Checks every --watch against the registered scripts and components before
// the run: "" or an error naming the watch, the unknown type or the unknown field.
// A watch reads OBJECT:Type.field, where Type is a script, an engine
// component or Transform (position, rotation, localPosition, localRotation,
// localScale; world pose in metres and Euler degrees).
std::string CheckWatches(const std::vector<std::string>& specs);

// Prints "t=SECONDS SPEC=VALUE" for each watch when its value changes. An
// object (or its component) that is not there yet reads "<absent>", said once,
// and is watched from the frame it appears.
class WatchReporter {
public:
    explicit WatchReporter(const std::vector<std::string>& specs);
    // Prints what changed since the last call.
    void Report(World& world);

private:
    struct Watch {
        std::string spec, object, type, field;
        std::string last;
        bool seen = false;
    };
    std::string Read(World& world, const Watch& w) const;
    std::vector<Watch> watches_;
};

// Starts replaying `playFile` on an object kept across scene loads; false when
// it cannot start (the reason is logged or printed).
bool StartReplay(World& world, const std::string& playFile);

}  // namespace morva
