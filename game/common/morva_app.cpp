// The game as the runner sees it: its window title, the folder its saved
// choices live in (under the user's data home), and its scenes in build order.
#include "engine/core/app_description.h"

MORVA_DESCRIBE_APP({.name = "Morva", .dataFolder = "morva", .buildOrder = {"Splash", "Menu", "Scene", "EndScene"}})
