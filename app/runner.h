// Command line of the `morva` program and the headless run it drives.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace morva {

// The longest run --seconds asks for: 1,000,000 s of game time (50 million fixed frames).
constexpr double kMaxRunSeconds = 1e6;

struct RunOptions {
    bool headless = false;
    std::string scene;  // empty: the first scene of the game's build order
    float seconds = 10;
    std::optional<unsigned long long> seed;
    std::string dataDir;
    std::vector<std::string> watches;                     // "Object:Script.field"
    std::vector<std::pair<std::string, int>> settings;    // --set KEY=VALUE
    bool help = false;
    std::string playFile;                                 // --play FILE: scripted input to replay
    std::string screenshot;  // --screenshot FILE.png: render the frame at --seconds and write it
    int width = 1280;        // window or screenshot size in pixels
    int height = 720;
    bool sizeGiven = false;  // --size was on the command line (else a window opens at its remembered size)
    bool freeCamera = false;         // --free-camera: fly through the scene
    struct View {
        float x, y, z, pitch, yaw;
    };
    std::optional<View> view;        // --view X,Y,Z,PITCH,YAW: a fixed camera (metres, degrees)
    std::vector<std::string> hide;   // --hide PATH: objects switched off after the load
    bool stats = false;              // --stats: the frame figures on screen and once a second in the log
    bool touchscreen = false;        // --touch: as on a touchscreen device (the touch controls show from the start)
    struct Insets {
        float left = 0, right = 0, top = 0, bottom = 0;
    };
    Insets safeInsets;               // --safe-insets L,R,T,B: the screen's safe-area margins in pixels
};

// Parses argv; returns an error text ("" when fine).
std::string ParseRunOptions(int argc, char** argv, RunOptions& out);
std::string UsageText();
// Opens the settings store and the navigation cache in the data folder (--data-dir, else the one the
// game's description names) and applies --set.
void OpenDataFolder(const RunOptions& options);
// Runs a scene without a window; returns the process exit code.
int RunHeadless(const RunOptions& options);
// Runs a scene in a window (or, with --screenshot, renders one frame offscreen
// and writes it); falls back to headless when no display can be opened and no
// screenshot was asked for.
int RunWindowed(const RunOptions& options);

}  // namespace morva
