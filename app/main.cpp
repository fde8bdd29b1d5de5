// The `morva` program: the game in a window, or headless for scripted runs.
#include <iostream>

#include "app/run_watch.h"
#include "app/runner.h"

int main(int argc, char** argv) {
    morva::RunOptions options;
    std::string error = morva::ParseRunOptions(argc, argv, options);
    if (error.empty()) error = morva::CheckWatches(options.watches);
    if (!error.empty()) {
        std::cerr << "morva: " << error << "\n" << morva::UsageText();
        return 2;
    }
    if (options.help) {
        std::cout << morva::UsageText();
        return 0;
    }
    if (options.headless) return morva::RunHeadless(options);
    return morva::RunWindowed(options);
}
