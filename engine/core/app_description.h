// What a game tells the runtime about itself: its name, the folder its saved
// data lives in, and its scenes in build order. The game describes itself once,
// from a static initialiser in its library, as its scripts register:
//
//   MORVA_DESCRIBE_APP({.name = "Teddy Hunt", .dataFolder = "teddyhunt", .buildOrder = {"Menu", "Garden"}})
//
// The runner reads the description and hands the build order to its world and
// the data folder to the settings store.
#pragma once

#include <string>
#include <vector>

namespace morva {

struct AppDescription {
    std::string name;                     // shown as the window title
    std::string dataFolder;               // the saved data's folder under the user's data home
    std::vector<std::string> buildOrder;  // scene names; a scene's build index is its place here
};

// Sets the program's description; returns false (and keeps the first) when one was already given.
bool DescribeApp(AppDescription app);
// The program's description; an empty name, folder and build order until one is given.
const AppDescription& DescribedApp();

}  // namespace morva

#define MORVA_DESCRIBE_APP(...)                                                   \
    namespace {                                                                   \
    const bool morva_app_described = ::morva::DescribeApp(::morva::AppDescription __VA_ARGS__); \
    }
