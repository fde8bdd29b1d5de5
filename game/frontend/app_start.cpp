#include "game/frontend/app_start.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace morva {

void splashScreenStart::Start() { StartRoutine(ShowLogo()); }

Routine splashScreenStart::ShowLogo() {
    co_await Wait(3.4f);
    Log::Info("splash: glitch sound");
    co_await Wait(2.0f);
    Log::Info("splash: smeared logo");
    co_await Wait(0.05f);
    Log::Info("splash: logo");
    co_await Wait(5.0f);
    LoadScene("Menu");
}

MORVA_REGISTER(splashScreenStart, Behaviour)

}  // namespace morva
