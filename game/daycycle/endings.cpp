/*
 * Plays the escape ending and, inside the house, the cradle scene that chooses its variant. Both
 * work as timed routines that wait and set flags, while Update moves fog or alpha a little each
 * frame for as long as a flag is set. A teddy touching the cradle starts a fade, and only when
 * that fade finishes is the `teddyInPlace` setting written as 1. The ending scene reads that
 * setting once in Start, and its teddy variant clears it again so that one teddy serves one
 * ending.
 */
#include "game/daycycle/endings.h"

#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/common/scene_refs.h"
#include "game/common/settings_keys.h"
#include "game/daycycle/day_start.h"
#include "game/enemy/morva_controller.h"

namespace morva {

// A missing object or renderer is passed over without a warning, which suits calls made every
// frame. Since alpha isn't clamped, callers that need an end must test for it themselves.
void AddToMaterialAlpha(const Ref<GameObject>& object, float delta) {
    GameObject* o = object.get();
    MeshRenderer* r = o ? o->GetComponent<MeshRenderer>() : nullptr;
    if (!r) return;
    r->material().color.a += delta;
}

// ------------------------------------------------------------ "EndScene"

void startEndScene::Start() {
    // Only exactly 1 selects the teddy ending; any other value plays the plain one.
    if (GetSetting(keys::teddyInPlace) == 1) StartRoutine(startTheEnd2());
    else StartRoutine(startTheEnd1());
}

// The fade runs on by itself after this returns, so the routines follow it with their own Wait.
void startEndScene::FadeBlack(float alpha, float seconds) {
    if (Image* black = Present(blackScreen, *this)) black->CrossFadeAlpha(alpha, seconds);
}

// The waits add up to 7 + 2 + 1 + 7 = 17 s, plus 6 s in Practice, where neither the fog nor the
// animations nor the sound effects are started.
Routine startEndScene::startTheEnd1() {
    const bool practice = IsMode(Mode::Practice);
    // 1. Out of the house; in Practice Morva is at home and the practice text shows.
    if (practice) {
        SetActive(morva1, false, *this);
        SetActive(morva3Home, true, *this);
        SetActive(theEndText2, true, *this);
    } else {
        SetActive(morva1, true, *this);
        SetActive(theEndText1, true, *this);
        SetActive(TextBackground, true, *this);
    }
    // The new camera goes on before the other goes off, so the view is handed over without a gap.
    SetActive(cam1, true, *this);
    SetActive(morva2, false, *this);
    SetActive(cam2, false, *this);
    FadeBlack(0, 3);
    co_await Wait(7);
    // 2.-4. The fog closes in and she comes for the camera.
    if (!practice) fog = true;
    // With the fog running, its end distance drops by about 9 * 2 = 18 units before the animations
    // start, unless it reaches 0 sooner.
    co_await Wait(2);
    if (!practice) {
        if (auto* anim = ComponentOf<Animation>(morva1Anim, *this)) anim->Play("MorvaMoveCamera");
        if (auto* anim = ComponentOf<Animation>(morvaAnim, *this)) anim->Play("Look");
    }
    co_await Wait(1);
    if (practice) co_await Wait(6);
    else SetActive(soundEffects, true, *this);
    // 5.-6. Black, then the menu.
    FadeBlack(1, 3);
    // The fade takes 3 s of these 7, so the screen stays black for about 4 s before the menu
    // loads.
    co_await Wait(7);
    readyToMainMenu();
}

Routine startEndScene::startTheEnd2() {
    const bool practice = IsMode(Mode::Practice);
    // 1. The teddy is with the figure; in Practice Morva is at home.
    SetActive(morva2, true, *this);
    if (practice) {
        SetActive(MorvaGoneTeddy, true, *this);
        SetActive(morva2Gone, false, *this);
        SetActive(teddy, false, *this);
        SetActive(morva3Home, true, *this);
        SetActive(theEndText2, true, *this);
    } else {
        SetActive(theEndText1, true, *this);
        SetActive(TextBackground, true, *this);
        SetActive(MorvaGoneTeddy, false, *this);
        SetActive(teddy, true, *this);
    }
    SetActive(cam2, true, *this);
    SetActive(morva1, false, *this);
    SetActive(cam1, false, *this);
    FadeBlack(0, 3);
    co_await Wait(7);
    // 2.-3. The figure fades, the fog closes in; the teddy has done its work.
    veylaFade = true;
    if (!practice) fog = true;
    co_await Wait(3);
    // This is reached 10 s in. If the scene is left earlier, the setting stays 1 and the next
    // ending is the teddy one again.
    SetSetting(keys::teddyInPlace, 0);
    if (practice) co_await Wait(6);
    // 4.-5. Black, then the menu.
    FadeBlack(1, 3);
    co_await Wait(7);
    readyToMainMenu();
}

void startEndScene::Update() {
    const float dt = Time::deltaTime();
    if (fog) {
        RenderSettings& settings = world().renderSettings();
        settings.fogEnd -= kFogFallPerSecond * dt;
        // Stopping at 0 keeps the distance from going negative and ends the per-frame work; a
        // start of 90 would take 10 s.
        if (settings.fogEnd <= 0) {
            settings.fogEnd = 0;
            fog = false;
        }
    }
    if (veylaFade) AddToMaterialAlpha(veylaTexture, -kFigureFadePerSecond * fadeSpeed * dt);
}

void startEndScene::readyToMainMenu() {
    // The time scale is global, so it is restored before loading to keep a slowed or stopped clock
    // out of the menu.
    Time::SetTimeScale(1);
    LoadScene("Menu");
}

void startEndScene::InterstitialAdClosedEvent() { readyToMainMenu(); }

void startEndScene::Reflect(TypeBuilder<startEndScene>& t) {
    t.Field("blackScreen", &startEndScene::blackScreen)
        .Field("fog", &startEndScene::fog)
        .Field("morva1", &startEndScene::morva1)
        .Field("morva1Anim", &startEndScene::morva1Anim)
        .Field("morva2", &startEndScene::morva2)
        .Field("morva2Gone", &startEndScene::morva2Gone)
        .Field("morva3Home", &startEndScene::morva3Home)
        .Field("MorvaGoneTeddy", &startEndScene::MorvaGoneTeddy)
        .Field("teddy", &startEndScene::teddy)
        .Field("cam1", &startEndScene::cam1)
        .Field("cam2", &startEndScene::cam2)
        .Field("morvaAnim", &startEndScene::morvaAnim)
        .Field("soundEffects", &startEndScene::soundEffects)
        .Field("veylaTexture", &startEndScene::veylaTexture)
        .Field("fadeSpeed", &startEndScene::fadeSpeed)
        .Field("veylaFade", &startEndScene::veylaFade)
        .Field("theEndText1", &startEndScene::theEndText1)
        .Field("theEndText2", &startEndScene::theEndText2)
        .Field("TextBackground", &startEndScene::TextBackground)
        .Method("readyToMainMenu", &startEndScene::readyToMainMenu)
        .Method("InterstitialAdClosedEvent", &startEndScene::InterstitialAdClosedEvent);
}

void EndMorvaSound::Start() { StartRoutine(PlayLater()); }

Routine EndMorvaSound::PlayLater() {
    co_await Wait(1);
    if (auto* source = gameObject().GetComponent<AudioSource>()) source->PlayOneShot(EndSoundClip.get(), 1.0f);
    else Log::WarnOnce("EndMorvaSound on \"" + gameObject().name() + "\" has no audio source");
}

// ------------------------------------------------------------ the cradle

void teddyInVagga::Start() { shader1_ = Shader::Find("transparent"); }

// The caught check comes before any change, so a teddy that arrives while the player is caught
// keeps its tag and starts nothing. Without an enemy the fade still runs; only the trip home is
// skipped.
void teddyInVagga::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("teddy")) return;
    EnemyAIMorva* enemy = ComponentOf<EnemyAIMorva>(morva, *this);
    if (enemy && enemy->playerGetCaught) return;
    // 1. The teddy is laid to rest: Morva goes home unless a dart holds her.
    other.gameObject().SetTag("Untagged");
    // With its tag gone, the same teddy can't pass the check above and start this twice.
    fadeDown = true;
    if (enemy && !enemy->hitByArrow) {
        GameObject& her = enemy->gameObject();
        // She is inactive while being moved and is switched on again even if no home position is
        // set, in which case she stays where she was.
        her.SetActive(false);
        if (GameObject* home = Present(MorvaStartPos, *this)) {
            her.transform().SetPosition(home->transform().position());
        }
        her.SetActive(true);
    }
    if (auto* day = ComponentOf<startNewDay>(gameController, *this)) day->veylaAppeard = true;
}

void teddyInVagga::Update() {
    if (!fadeDown) return;
    if (EnemyAIMorva* enemy = morva ? morva->GetComponent<EnemyAIMorva>() : nullptr; enemy && enemy->playerGetCaught) return;
    // 2. The teddy fades away; the figure appears over the cradle.
    GameObject* teddy = Find("Teddy(Clone)");
    // `fadeDown` stays set here, so the search is repeated on the next frame although the warning
    // comes only once.
    if (!teddy) {
        Log::WarnOnce(TypeName() + " on \"" + gameObject().Path() + "\": no object named \"Teddy(Clone)\" to fade");
        return;
    }
    teddy->GetComponentsInChildren<MeshRenderer>(parts_);
    if (parts_.empty()) return;
    float alpha = 0;
    // Each part loses 0.3 alpha per second, so a teddy starting at 1 is gone after about 3.3 s.
    // `alpha` keeps the value of the last part, and that one alone decides when the fade is over.
    for (MeshRenderer* part : parts_) {
        Material& m = part->material();
        m.SetShader(shader1_);
        m.color.a -= kTeddyFadePerSecond * Time::deltaTime();
        alpha = m.color.a;
    }
    if (alpha > 0) return;
    // Clearing the flag first makes this closing step run once; the ending's setting is written
    // only here, not when the teddy is dropped.
    fadeDown = false;
    SetActive(veyla, true, *this);
    Destroy(teddy);
    SetSetting(keys::teddyInPlace, 1);
}

void teddyInVagga::Reflect(TypeBuilder<teddyInVagga>& t) {
    // `shader1_` and `parts_` are left out because the code fills them itself at run time.
    t.Field("veyla", &teddyInVagga::veyla)
        .Field("teddyTexture", &teddyInVagga::teddyTexture)
        .Field("gameController", &teddyInVagga::gameController)
        .Field("morva", &teddyInVagga::morva)
        .Field("fadeDown", &teddyInVagga::fadeDown)
        .Field("rend", &teddyInVagga::rend)
        .Field("MorvaStartPos", &teddyInVagga::MorvaStartPos);
}

// ------------------------------------------------------------ the figure

void veylaAppear::OnEnable() { StartRoutine(Appear()); }

// `fadeUpDown` set means alpha falls. It rises for 5 s, falls for 4, rises for 5, then falls for
// the last 3 + 4 = 7 s, during which the particles are stopped.
Routine veylaAppear::Appear() {
    VeylaAppear = true;
    co_await Wait(5);
    fadeUpDown = true;
    co_await Wait(4);
    fadeUpDown = false;
    co_await Wait(5);
    fadeUpDown = true;
    co_await Wait(3);
    if (auto* particles = ComponentOf<ParticleSystem>(particleSys, *this)) {
        particles->StopEmission();
        particles->Stop();
    }
    co_await Wait(4);
    Destroy(&gameObject());
}

void veylaAppear::Update() {
    if (!VeylaAppear) return;
    // With `fadeSpeed` at 20 the step is 0.2 per second, so the four phases change alpha by +1,
    // -0.8, +1 and -1.4.
    const float step = 0.01f * fadeSpeed * Time::deltaTime() * (fadeUpDown ? -1.0f : 1.0f);
    AddToMaterialAlpha(veylaTexture, step);
    AddToMaterialAlpha(veylaHairTexture, step);
}

void veylaAppear::Reflect(TypeBuilder<veylaAppear>& t) {
    t.Field("VeylaAppear", &veylaAppear::VeylaAppear)
        .Field("fadeUpDown", &veylaAppear::fadeUpDown)
        .Field("fadeSpeed", &veylaAppear::fadeSpeed)
        .Field("veylaTexture", &veylaAppear::veylaTexture)
        .Field("veylaHairTexture", &veylaAppear::veylaHairTexture)
        .Field("particleSys", &veylaAppear::particleSys);
}

void deactivateVeyla::OnTriggerEnter(Collider& other) {
    // Other colliders leave the trigger waiting for the player.
    if (!other.CompareTag("Player")) return;
    SetActive(veyla, false, *this);
    Destroy(&gameObject());
}

MORVA_REGISTER(startEndScene, Behaviour)
MORVA_REGISTER(EndMorvaSound, Behaviour)
MORVA_REGISTER(teddyInVagga, Behaviour)
MORVA_REGISTER(veylaAppear, Behaviour)
MORVA_REGISTER(deactivateVeyla, Behaviour)

}  // namespace morva
