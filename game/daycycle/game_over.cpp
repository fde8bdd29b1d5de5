#include "game/daycycle/game_over.h"

#include "engine/core/log.h"

namespace morva {

Routine playerDead::startEndScene() {
    Log::Info("startEndScene");
    co_return;
}

Routine playerDead::startEndScene2() {
    Log::Info("startEndScene2");
    co_return;
}

Routine playerDead::startEndScene3() {
    Log::Info("startEndScene3");
    co_return;
}

Routine playerDead::gameOverNoMorva() {
    Log::Info("gameOverNoMorva");
    co_return;
}

void playerDead::startEndScene4() { Log::Info("startEndScene4"); }

MORVA_REGISTER(playerDead, Behaviour)

}  // namespace morva
