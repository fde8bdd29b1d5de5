// Stands in for the game's scripts in engine-only builds (MORVA_WITH_GAME=OFF).
namespace morva {
int engineOnlyBuild = 0;
}
