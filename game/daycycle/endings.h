// The escape endings: "EndScene" after the exit door, in the plain and the
// teddy variant, and in the house the cradle that decides which one plays,
// with the figure that appears over it.
#pragma once

#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/registry.h"
#include "engine/render/material.h"
#include "engine/ui/graphics.h"

namespace morva {

class MeshRenderer;

// The escape ending: runs by itself when "EndScene" starts.
class startEndScene : public Behaviour {
public:
    // Fog end distance falls this fast while `fog` is set (units per second).
    static constexpr float kFogFallPerSecond = 9.0f;
    // The figure's alpha falls by this times `fadeSpeed` per second while `veylaFade` is set.
    static constexpr float kFigureFadePerSecond = 0.3f;

    Ref<Image> blackScreen;
    bool fog = false;
    Ref<GameObject> morva1, morva1Anim, morva2, morva2Gone, morva3Home, MorvaGoneTeddy, teddy;
    Ref<GameObject> cam1, cam2, morvaAnim, soundEffects, veylaTexture;
    float fadeSpeed = 1;
    bool veylaFade = false;
    Ref<GameObject> theEndText1, theEndText2, TextBackground;

    void Start() override;
    void Update() override;

    // Morva left behind in the fog (17 s, 23 s in Practice).
    Routine startTheEnd1();
    // The teddy variant: the figure fades over the cradle's teddy (17 s, 23 s in Practice).
    Routine startTheEnd2();
    // Time runs again and "Menu" loads.
    void readyToMainMenu();
    // An interstitial closed: the same as readyToMainMenu.
    void InterstitialAdClosedEvent();

    static void Reflect(TypeBuilder<startEndScene>& t);

private:
    void FadeBlack(float alpha, float seconds);
};

// Morva's last sound in "EndScene", one second in.
class EndMorvaSound : public Behaviour {
public:
    Ref<AudioClip> EndSoundClip;

    void Start() override;

    static void Reflect(TypeBuilder<EndMorvaSound>& t) { t.Field("EndSoundClip", &EndMorvaSound::EndSoundClip); }

private:
    Routine PlayLater();
};

// The cradle: a teddy dropped into it fades away, a figure appears over it,
// Morva is sent home and the next escape plays the teddy ending.
class teddyInVagga : public Behaviour {
public:
    static constexpr float kTeddyFadePerSecond = 0.3f;

    Ref<GameObject> veyla, teddyTexture, gameController, morva;
    bool fadeDown = false;
    Ref<MeshRenderer> rend;
    Ref<GameObject> MorvaStartPos;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<teddyInVagga>& t);

private:
    const Shader* shader1_ = nullptr;
    // Kept storage for the teddy's renderers, looked up every frame of the fade.
    std::vector<MeshRenderer*> parts_;
};

// A figure that appears, flickers and vanishes (21 s), then removes itself.
class veylaAppear : public Behaviour {
public:
    bool VeylaAppear = false, fadeUpDown = false;
    float fadeSpeed = 1;
    Ref<GameObject> veylaTexture, veylaHairTexture, particleSys;

    void OnEnable() override;
    void Update() override;

    static void Reflect(TypeBuilder<veylaAppear>& t);

private:
    Routine Appear();
};

// Hides a figure when the player walks into its volume, then removes itself.
class deactivateVeyla : public Behaviour {
public:
    Ref<GameObject> veyla;

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<deactivateVeyla>& t) { t.Field("veyla", &deactivateVeyla::veyla); }
};

// Lowers (or raises) the alpha of the first material of the renderer on `object`; no bound.
void AddToMaterialAlpha(const Ref<GameObject>& object, float delta);

}  // namespace morva
