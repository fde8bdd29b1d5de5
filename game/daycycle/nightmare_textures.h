// Surfaces that look different in nightmare mode (bloody wallpaper, stained
// floors): the texture is chosen once, when the surface starts.
#pragma once

#include "engine/core/registry.h"
#include "engine/render/texture.h"

namespace morva {

// Sets the main texture of the surface's first material by nightmare mode.
class changeTextureNightmare : public Behaviour {
public:
    Ref<Texture> normalTexture;
    Ref<Texture> nightmareTexture;

    void Start() override;

    static void Reflect(TypeBuilder<changeTextureNightmare>& t) {
        t.Field("normalTexture", &changeTextureNightmare::normalTexture)
            .Field("nightmareTexture", &changeTextureNightmare::nightmareTexture);
    }

protected:
    void Apply(int slot);
};

// The same on the surface's second material; a surface with one material is left as it is.
class changeTextureNightmareSecond : public changeTextureNightmare {
public:
    void Start() override;
};

}  // namespace morva
