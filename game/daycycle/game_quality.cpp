/*
 * Copies the stored graphics choices into the renderer, the quality once at the start and the
 * brightness on every update.
 */
#include "game/daycycle/game_quality.h"

#include "engine/core/world.h"
#include "engine/render/render_module.h"
#include "game/common/settings_keys.h"

namespace morva {

void setGameQuality::Start() {
    static constexpr int kLevelForChoice[] = {1, 0, 2};
    int choice = GetSetting(keys::graphSettings);
    // Guards the table lookup: a stored value outside 0 to 2 leaves the quality level unchanged.
    if (choice < 0 || choice > 2) return;
    world().renderSettings().quality = kLevelForChoice[choice];
}

void setGameBrightness::Update() { world().GetModule<RenderModule>().SetBrightness(StoredBrightness()); }

MORVA_REGISTER(setGameQuality, Behaviour)
MORVA_REGISTER(setGameBrightness, Behaviour)

}  // namespace morva
