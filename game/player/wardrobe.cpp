/*
 * Shuts a two-leaf wardrobe round the player and opens it again. Entering the inner trigger starts
 * both closing clips, raises doorsClosed on the leaves, slows the walk and marks the player hidden
 * from the follower. From then on a leaf polls for its own opening clip; on seeing it, the leaf
 * lowers its flag, starts the opposite leaf and undoes those changes. The opposite leaf then sees
 * its own clip running and goes through the same steps, so both flags end up lowered. A separate
 * zone sets the hiding flag on a different enemy component.
 */
#include "game/player/wardrobe.h"

#include "engine/anim/animation.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/common/scene_refs.h"
#include "game/enemy/follower.h"
#include "game/enemy/morva_controller.h"
#include "game/player/fps_controller.h"

namespace morva {

namespace {

// A leaf that is not present is skipped and one without an Animation just logs, so the caller's
// remaining steps still run.
void PlayOn(const Ref<GameObject>& leafRef, const char* clip, const Behaviour& owner) {
    GameObject* leaf = Present(leafRef, owner);
    if (!leaf) return;
    if (auto* clips = leaf->GetComponent<Animation>()) clips->Play(clip);
    else Log::WarnOnce("wardrobe leaf \"" + leaf->Path() + "\" has no clips");
}

void SetSteps(const Ref<GameObject>& player, const WalkSpeeds& speeds, const Behaviour& owner) {
    if (auto* walk = ComponentOf<FPSControllerNEW>(player, owner)) walk->SetWalkSpeeds(speeds);
}

void SetFollowerHiding(const Ref<GameObject>& nos, bool hiding) {
    // The follower is optional in a house; without it nobody is told.
    if (GameObject* o = nos.get())
        if (auto* follower = o->GetComponent<AIfollow>()) follower->playerHiding = hiding;
}

}  // namespace

void triggerCloseGarderobdoor::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    playerInLocker = true;
    SetActive(doorButton, true, *this);
    PlayOn(doorV, "VgarderobDoorClose", *this);
    PlayOn(doorH, "HgarderobDoorClose", *this);
    // The closing clips are started first: Play stops a leaf's other clips, so an opening clip
    // still running cannot make the leaf's Update take the wardrobe for opened again.
    for (const Ref<GameObject>* leaf : {&doorV, &doorH})
        if (GameObject* o = leaf->get())
            if (auto* script = o->GetComponent<WardrobeLeaf>()) script->doorsClosed = true;
    SetSteps(player, kShutInSpeeds, *this);
    SetFollowerHiding(nos, true);
    // These tags last until WardrobeLeaf::Update sets them back to "Untagged".
    if (GameObject* o = doorV.get()) o->SetTag("garderobDoorV");
    if (GameObject* o = doorH.get()) o->SetTag("garderobDoorH");
    AudioSource::PlayClipAtPoint(gardeDoorsClose.get(), transform().position(), 1.0f);
}

void triggerCloseGarderobdoor::Reflect(TypeBuilder<triggerCloseGarderobdoor>& t) {
    t.Field("doorV", &triggerCloseGarderobdoor::doorV)
        .Field("doorH", &triggerCloseGarderobdoor::doorH)
        .Field("playerInLocker", &triggerCloseGarderobdoor::playerInLocker)
        .Field("doorButton", &triggerCloseGarderobdoor::doorButton)
        .Field("nos", &triggerCloseGarderobdoor::nos)
        .Field("player", &triggerCloseGarderobdoor::player)
        .Field("gardeDoorsClose", &triggerCloseGarderobdoor::gardeDoorsClose);
}

// Polls instead of being called by whoever opens the door, so it does not matter who started the
// clip.
void WardrobeLeaf::Update() {
    if (!doorsClosed) return;
    auto* clips = gameObject().GetComponent<Animation>();
    if (!clips || !clips->IsPlaying(ownOpenClip())) return;
    // Lowered at once because the clip plays over many frames; otherwise the steps below would
    // repeat on each of them.
    doorsClosed = false;
    // The other leaf answers by calling Play on this leaf's clip, which is already playing and so
    // is not rewound.
    PlayOn(otherLeaf(), otherOpenClip(), *this);
    if (GameObject* o = doorV.get()) o->SetTag("Untagged");
    if (GameObject* o = doorH.get()) o->SetTag("Untagged");
    SetFollowerHiding(nos, false);
    SetSteps(player, kOutSpeeds, *this);
    SetActive(doorButton, false, *this);
    OnOpened();
}

void WardrobeLeaf::Reflect(TypeBuilder<WardrobeLeaf>& t) {
    t.Field("doorButton", &WardrobeLeaf::doorButton)
        .Field("nos", &WardrobeLeaf::nos)
        .Field("doorV", &WardrobeLeaf::doorV)
        .Field("doorH", &WardrobeLeaf::doorH)
        .Field("player", &WardrobeLeaf::player)
        .Field("doorsClosed", &WardrobeLeaf::doorsClosed);
}

// The left leaf gets here whichever leaf was opened first, so one opening gives one sound.
void IfgarderobDoorOpens::OnOpened() {
    AudioSource::PlayClipAtPoint(gardeDoorsOpen.get(), transform().position(), 1.0f);
}

// Lists just what this subclass adds; the shared fields are in WardrobeLeaf::Reflect.
void IfgarderobDoorOpens::Reflect(TypeBuilder<IfgarderobDoorOpens>& t) {
    t.Field("gardeDoorH", &IfgarderobDoorOpens::gardeDoorH).Field("gardeDoorsOpen", &IfgarderobDoorOpens::gardeDoorsOpen);
}

void IfHgarderobDoorOpens::Reflect(TypeBuilder<IfHgarderobDoorOpens>& t) {
    t.Field("gardeDoorV", &IfHgarderobDoorOpens::gardeDoorV);
}

void gardeTrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    // This is EnemyAIMorva's own flag, separate from the AIfollow flag that SetFollowerHiding
    // writes.
    if (auto* enemy = ComponentOf<EnemyAIMorva>(morva, *this)) enemy->playerHiding = true;
}

void gardeTrigger::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (auto* enemy = ComponentOf<EnemyAIMorva>(morva, *this)) enemy->playerHiding = false;
}

MORVA_REGISTER(triggerCloseGarderobdoor, Behaviour)
MORVA_REGISTER(WardrobeLeaf, Behaviour)
MORVA_REGISTER(IfgarderobDoorOpens, WardrobeLeaf)
MORVA_REGISTER(IfHgarderobDoorOpens, WardrobeLeaf)
MORVA_REGISTER(gardeTrigger, Behaviour)

}  // namespace morva
