/*
 * Picks a surface's texture by nightmare mode when it starts; both classes share one Apply and
 * differ only in the material slot they pass.
 */
#include "game/daycycle/nightmare_textures.h"

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "game/common/settings_keys.h"

namespace morva {

void changeTextureNightmare::Start() { Apply(0); }

void changeTextureNightmareSecond::Start() { Apply(1); }

void changeTextureNightmare::Apply(int slot) {
    auto* surface = gameObject().GetComponent<MeshRenderer>();
    Material* material = surface ? surface->GetMaterial(slot) : nullptr;
    // A missing renderer and a missing material both end up here as null. Slots count from 0 but
    // the warning from 1, so slot 1 is reported as material 2.
    if (!material) {
        Log::WarnOnce(TypeName() + " on \"" + gameObject().Path() + "\": the surface has no material " +
                      std::to_string(slot + 1) + ", texture left as it is");
        return;
    }
    material->mainTexture = NightmareOn() ? nightmareTexture : normalTexture;
}

MORVA_REGISTER(changeTextureNightmare, Behaviour)
MORVA_REGISTER(changeTextureNightmareSecond, changeTextureNightmare)

}  // namespace morva
