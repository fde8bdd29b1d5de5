// Command line of the `morva` program and the headless run it drives.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace morva {

struct RunOptions {
    bool headless = false;
    std::string scene = "Splash";
    float seconds = 10;
    std::optional<unsigned long long> seed;
    std::string dataDir;
    std::vector<std::string> watches;                     // "Object:Script.field"
    std::vector<std::pair<std::string, int>> settings;    // --set KEY=VALUE
    bool help = false;
};

// Parses argv; returns an error text ("" when fine).
std::string ParseRunOptions(int argc, char** argv, RunOptions& out);
std::string UsageText();
// Runs a scene without a window; returns the process exit code.
int RunHeadless(const RunOptions& options);

}  // namespace morva
