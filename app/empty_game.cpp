// Stands in for the game's scripts in engine-only builds (MORVA_WITH_GAME=OFF): no scripts and no
// scenes in build order, but the game's data folder, so an engine-only run reads the same settings.
#include "engine/core/app_description.h"

MORVA_DESCRIBE_APP({.name = "Morva (engine only)", .dataFolder = "morva"})
