#include "game/enemy/perception.h"

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/common/scene_refs.h"
#include "game/common/settings_keys.h"
#include "game/enemy/morva_controller.h"
#include "game/enemy/noise.h"
#include "game/player/crawl.h"

namespace morva {

bool EnemyEye::SightRange(std::optional<Mode> mode, bool crouching, bool inHidingZone, float& squaredRange) {
    // Rows: both crouching and in a hiding zone, exactly one of them, neither.
    static constexpr float kHardOrExtreme[] = {400, 600, 800};
    static constexpr float kNormal[] = {300, 500, 700};
    static constexpr float kEasyOrPractice[] = {100, 150, 200};
    const float* column = nullptr;
    if (!mode) return false;
    switch (*mode) {
        case Mode::Hard:
        case Mode::Extreme: column = kHardOrExtreme; break;
        case Mode::Normal: column = kNormal; break;
        case Mode::Easy:
        case Mode::Practice: column = kEasyOrPractice; break;
    }
    int row = crouching && inHidingZone ? 0 : (crouching || inHidingZone ? 1 : 2);
    squaredRange = column[row];
    return true;
}

void EnemyEye::Start() {
    layerMask = ~layerMask;
    cam = gameObject().GetComponent<Camera>();
}

bool EnemyEye::PlayerCrouches() const {
    GameObject* holder = playerCrouch.get();
    auto* crawl = holder ? holder->GetComponent<playerCrawl>() : nullptr;
    return crawl && crawl->PlayerHukarSig;
}

void EnemyEye::Update() {
    GameObject* eye = Present(myTransform, *this);
    GameObject* seen = Present(target, *this);
    Camera* view = Present(cam, *this);
    auto* enemy = MorvaController(morva, *this);
    if (!eye || !seen || !view || !enemy) return;

    // 1-3: where the player is in her view, how far, and how far she sees now.
    Vec3 from = eye->transform().position();
    Vec3 to = seen->transform().position();
    Vec3 viewport = view->WorldToViewportPoint(to);
    float squaredDistance = (to - from).SqrLength();
    SightRange(StoredMode(), PlayerCrouches(), enemy->playerHiding, seeRange);

    // 4: nothing in line leaves her as she was.
    RaycastHit hit;
    if (!Physics::Linecast(from, to, hit, layerMask)) return;
    // 5: something else is in the way.
    if (hit.gameObject->name() != seen->name()) {
        enemy->seePlayer = false;
        return;
    }
    // 6: beyond her range she keeps what she had.
    if (!(squaredDistance < seeRange)) return;
    // 7-8: in view she sees the player (not through the cell bars or into a crawl hole); out of view she does not.
    bool inView = viewport.x > 0 && viewport.x < 1 && viewport.y > 0 && viewport.y < 1 && viewport.z > 0;
    if (inView) {
        if (!enemy->playerInPrison && !enemy->playerInHole) enemy->seePlayer = true;
    } else {
        enemy->seePlayer = false;
    }
}

bool ClearLineToPlayer(const GameObject& her, const GameObject* eye, const GameObject& playerBody) {
    constexpr int kHerLayers = 1 << 10;  // her own body, which the line looks past
    constexpr float kHeadHeight = 1.6f;  // metres above her feet
    const Vec3 from = eye ? eye->transform().position() : her.transform().position() + Vec3(0, kHeadHeight, 0);
    RaycastHit hit;
    if (!Physics::Linecast(from, playerBody.transform().position(), hit, ~kHerLayers)) return true;
    for (const GameObject* o = hit.gameObject; o; o = o->parent())
        if (o == &playerBody || o == &her) return true;
    return false;
}

void morvaSeePlayerTrigger::SeeIfClose(Collider& other) {
    if (!other.CompareTag("Player")) return;
    auto* enemy = MorvaController(morva, *this);
    if (!enemy || !enemy->playerNearMorva) return;
    if (ClearLineToPlayer(enemy->gameObject(), enemy->morvaEye.get(), other.gameObject())) enemy->seePlayer = true;
}

void morvaSeePlayerTrigger::OnTriggerStay(Collider& other) { SeeIfClose(other); }
void morvaSeePlayerTrigger::OnTriggerExit(Collider& other) { SeeIfClose(other); }

MORVA_REGISTER(EnemyEye, Behaviour)
MORVA_REGISTER(morvaSeePlayerTrigger, Behaviour)

}  // namespace morva
