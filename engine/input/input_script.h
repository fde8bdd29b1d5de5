// Scripted input for headless runs and tests: a small text file of timed
// actions that `morva --headless --play FILE` replays frame by frame, the same
// way on every run. One action per line, times in seconds from the start of
// the replay (unscaled, so a paused game still gets its Back key):
//
//   # walk forward for two seconds, then look right, open the options
//   0.5  hold Vertical 1 for 2
//   2.5  hold "Mouse X" 0.5 for 1
//   3    swipe 900 300 to 1100 300 over 0.5
//   4    tap OptionButton            # the centre of the named on-screen control
//   4.5  tap 640 360                 # a screen point (pixels, bottom-left origin)
//   5    press PickUpButton for 2    # a finger held on a control (press-and-hold)
//   7    back                        # the Back key (Escape on a desktop)
//   8    key W for 0.5
//   9    tilt 0 -1 0                 # device acceleration in g from now on
//
// Names with spaces are written in double quotes. An action starts on the
// first frame at or after its time; a tap lifts its finger on the next frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace morva {

struct InputAction {
    enum class Kind { Hold, Tap, Press, Swipe, Back, KeyHold, Tilt };
    Kind kind = Kind::Tap;
    double at = 0;         // seconds from the start of the replay
    double seconds = 0;    // how long it lasts (hold, press, swipe, key)
    std::string name;      // axis name, or the control to tap or press (empty: use `point`)
    float value = 0;       // axis value for a hold
    Vec2 point, to;        // screen points (tap, press, swipe start and end)
    Key key = Key::W;
    Vec3 tilt;
    int line = 0;
};

struct InputScript {
    std::vector<InputAction> actions;  // in the order of their start times
    double duration() const;           // when the last action is over
};

// Parses a script; returns "" or an error "LABEL:LINE: what is wrong".
std::string ParseInputScript(std::string_view text, const std::string& label, InputScript& out);
// Reads and parses a file; returns "" or an error text.
std::string LoadInputScript(const std::string& path, InputScript& out);

// Plays a script into an Input module; the module drives it from its input phase.
class InputScriptPlayer {
public:
    InputScriptPlayer(InputScript script, double startTime);
    // Feeds the events due at `now` (unscaled seconds) into `input`.
    void Tick(Input& input, double now);
    bool finished() const { return finished_; }

private:
    struct Running {
        const InputAction* action;
        double startedAt;      // seconds from the start when it began
        bool lifted = false;
        int finger = 0;
        Vec2 point, to;
    };
    InputScript script_;
    double start_;
    size_t next_ = 0;
    int nextFinger_ = 500;
    std::vector<Running> running_;
    bool finished_ = false;
};

}  // namespace morva
