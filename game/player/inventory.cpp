/*
 * Keeps track of what the player carries, drops it into the world and clears the on-screen texts
 * afterwards. The catalogue's macros build one table of member pointers, and the lookups, the drop
 * and the held-item search all go through it. A drop finds the first set flag, hides the hand
 * model, clears the flag, undoes that item's own buttons and state, then places a copy of its
 * template short of any wall. Separately, haveObjects arranges the pictures of the joined pieces
 * and turns the plank door into a door.
 */
#include "game/player/inventory.h"

#include <algorithm>
#include <array>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/ui/rect_transform.h"
#include "game/common/scene_refs.h"
#include "game/enemy/morva_controller.h"
#include "game/escape/car.h"
#include "game/player/pickup.h"

namespace morva {
namespace {

// One item's members as pointers to members, not objects, so a single constant table serves
// whichever controller it is applied to with this->*.
struct ItemFields {
    Ref<GameObject> InventoryController::*hand;
    Ref<GameObject> InventoryController::*tmpl;
    bool InventoryController::*have;
    const char* name;
};

// In drop order: the first flag set is the one dropped.
constexpr std::array<ItemFields, kItemCount> kItems = {{
#define MORVA_ITEM_ROW(hand, tmpl, flag) \
    {&InventoryController::hand, &InventoryController::tmpl, &InventoryController::flag, #hand},
    MORVA_CARRIED_ITEMS(MORVA_ITEM_ROW)
#undef MORVA_ITEM_ROW
}};

constexpr Ref<GameObject> InventoryController::*kNameTexts[] = {
#define MORVA_TEXT_MEMBER(text) &InventoryController::text,
    MORVA_NAME_TEXTS(MORVA_TEXT_MEMBER)
#undef MORVA_TEXT_MEMBER
};

constexpr Ref<GameObject> InventoryController::*kHintTexts[] = {
#define MORVA_TEXT_MEMBER(text) &InventoryController::text,
    MORVA_HINT_TEXTS(MORVA_TEXT_MEMBER)
#undef MORVA_TEXT_MEMBER
};

// The item must be a real one. Item::Count is the answer for empty hands and has no row, so
// callers rule it out first, as CheckInventory does.
const ItemFields& Fields(Item item) { return kItems[static_cast<size_t>(item)]; }

// How far a dropped copy stays from a wall it would otherwise be put into, metres.
constexpr float kWallGap = 0.2f;

// A carriable item, dart or shell (by its tag).
bool IsCarriedThing(const GameObject* o) {
    // A hit without an object counts as not carried, so DropPosition treats it as a wall.
    if (!o) return false;
    for (const AimRow& row : AimRowsInOrder())
        if (o->tag() == row.tag) return true;
    return false;
}

}  // namespace

// Casts a line from the holder to the drop point and stops short of the first thing that is not a
// carried item. With the point 1.5 m away and a wall at 1.0 m, the drop lands at 0.8 m. With the
// wall at 0.1 m the result would be negative, so it is held at 0, the holder's own position. A
// point with no parent has nothing to cast from and is used as it stands.
Vec3 DropPosition(const GameObject& point) {
    const Vec3 target = point.transform().position();
    const GameObject* holder = point.parent();
    if (!holder) return target;
    const Vec3 from = holder->transform().position();
    const Vec3 along = target - from;
    const float length = along.Length();
    // The division below needs a real length; a point sitting on its holder has no direction to
    // cast in.
    if (length < 1e-4f) return target;
    const Vec3 dir = along / length;
    // Things lying about (earlier drops among them) are no wall: look past them.
    float start = 0;
    // Looks past at most eight loose things. If the eighth hit is still a loose thing, the drop
    // point itself is used.
    for (int i = 0; i < 8; ++i) {
        RaycastHit hit;
        if (!Physics::Linecast(from + dir * start, target, hit)) return target;
        // hit.distance counts from where this cast began, so start is added to measure from the
        // holder. After an item at 0.5 m the next cast begins at 0.51 m, and a wall 0.49 m further
        // on gives 1.0 m.
        const float at = start + hit.distance;
        if (!IsCarriedThing(hit.gameObject)) return from + dir * std::max(0.0f, at - kWallGap);
        // The extra centimetre starts the next cast beyond the point just hit, so it does not stop
        // there again.
        start = at + 0.01f;
        if (start >= length) return target;
    }
    return target;
}

namespace {

// A loose copy of `tmpl` at `where`'s pose (both fields of `owner`); warns once for either missing.
void DropCopy(const Ref<GameObject>& tmpl, const Ref<GameObject>& where, const Behaviour& owner) {
    // Both references are looked up before either is tested, so when both are missing each gets
    // its own warning.
    GameObject* proto = Present(tmpl, owner);
    GameObject* at = Present(where, owner);
    if (!proto || !at) return;
    Instantiate(*proto, DropPosition(*at), at->transform().rotation());
}

}  // namespace

bool& InventoryController::Have(Item item) { return this->*Fields(item).have; }
Ref<GameObject>& InventoryController::Hand(Item item) { return this->*Fields(item).hand; }
Ref<GameObject>& InventoryController::Template(Item item) { return this->*Fields(item).tmpl; }

// Walks the flags in table order and returns the first one set. If several are set, the later ones
// stay held and come up on later calls, once the earlier flag is cleared.
Item InventoryController::Held() const {
    for (int i = 0; i < kItemCount; ++i)
        if (this->*kItems[i].have) return static_cast<Item>(i);
    return Item::Count;
}

void InventoryController::Update() {
    // The timer stands still until a drop or the plank hint starts it, so texts shown by other
    // means are not cleared from here by themselves.
    if (!textTimerOnOff) return;
    textTimer += Time::deltaTime();
    if (textTimer > kTextSeconds) {
        textTimerOnOff = false;
        textTimer = 0;
        NoText();
        NoObjectText();
    }
}

void InventoryController::StartTextTimer() {
    // Starting from zero each time gives the texts a full 3 seconds after the latest drop: one at
    // 2.5 s into the count puts the clearing off to 5.5 s.
    textTimer = 0;
    textTimerOnOff = true;
}

void InventoryController::CheckInventory() {
    // 1.
    SetActive(dropObjectButton, false, *this);
    // 2. The first item held, in the fixed order.
    const Item held = Held();
    if (held != Item::Count) {
        const ItemFields& f = Fields(held);
        SetActive(this->*f.hand, false, *this);
        this->*f.have = false;
        DropExtraSteps(held);
        // The freeze trap has its own drop point; the other items share dropPoint. The template
        // stays where it is, since a copy goes into the world.
        DropCopy(this->*f.tmpl, held == Item::freezeTrap ? dropPointFreezeTrap : dropPoint, *this);
    }
    // 3. Every drop, even of nothing, restarts the timer that clears the texts.
    StartTextTimer();
}

// Undoes what holding the item switched on beyond its flag and hand model. An item that gains a
// button or tells another script it is held needs a case here, or that state outlives the drop.
void InventoryController::DropExtraSteps(Item item) {
    switch (item) {
        case Item::armborst:
            SetActive(arrowButton, false, *this);
            SetActive(shootArrowRay, false, *this);
            // A loaded crossbow gives up its dart as a separate loose copy at the same drop point,
            // and both dart flags are cleared so the dart is not also counted as loaded. An
            // unloaded one leaves just the crossbow.
            if (armborstArrowOK) {
                DropCopy(newArrow, dropPoint, *this);
                haveArrow = false;
                armborstArrowOK = false;
            }
            break;
        case Item::planka:
            placeObject = false;
            SetActive(placeObjectButton, false, *this);
            break;
        case Item::teddy:
            // The enemy holds its own record of the teddy, so clearing the have-flag alone would
            // leave her believing the player still has it.
            if (auto* enemy = ComponentOf<EnemyAIMorva>(Morva, *this)) enemy->playerHaveTeddy = false;
            break;
        // Unlike the crossbow's flags, oldShotgunLoaded is left as it is: dropping the gun does
        // not unload it.
        case Item::oldShotgun:
            SetActive(shootButton, false, *this);
            SetActive(shootRay, false, *this);
            break;
        case Item::carKey:
            if (auto* car = ComponentOf<checkTheCar>(gameController, *this))
                car->playerHaveCarKey = false;
            break;
        case Item::pepperspray:
            SetActive(sprayButton, false, *this);
            break;
        case Item::remote:
            SetActive(useRemoteButton, false, *this);
            break;
        default:
            break;
    }
}

void InventoryController::NoText() {
    // Reads each reference directly, so a text that is not set is passed over without a warning.
    for (auto text : kHintTexts)
        if (GameObject* o = (this->*text).get()) o->SetActive(false);
}

void InventoryController::NoObjectText() {
    SetActive(pickUpButton, false, *this);
    SetActive(mittenRing, false, *this);
    for (auto text : kNameTexts)
        if (GameObject* o = (this->*text).get()) o->SetActive(false);
}

void InventoryController::PlanktextTimer() {
    SetActive(MaybeUsePlanksText, true, *this);
    StartTextTimer();
}

void InventoryController::placePlankaHole() {
    // The highlight flag is the sole condition, and it is cleared at once so a second press does
    // nothing. The plank is used up here, not dropped: the hand model and flag go, plankaHole
    // appears in place of the ghost, and no template copy is made.
    if (!plankaHighlighted) return;
    plankaHighlighted = false;
    SetActive(highlightedPlanka, false, *this);
    SetActive(highlightedPlankaTrigger, false, *this);
    SetActive(plankaHole, true, *this);
    SetActive(planka, false, *this);
    haveplanka = false;
    placeObject = false;
    SetActive(placeObjectButton, false, *this);
    SetActive(dropObjectButton, false, *this);
    SetActive(mittenRing, false, *this);
}

void InventoryController::Reflect(TypeBuilder<InventoryController>& t) {
// Each catalogue row registers its three members under their own names, so an item added to the
// catalogue is reflected without a line here. Renaming a member also renames its reflected field.
#define MORVA_ITEM_REFLECT(hand, tmpl, flag) \
    t.Field(#hand, &InventoryController::hand).Field(#tmpl, &InventoryController::tmpl).Field(#flag, &InventoryController::flag);
    MORVA_CARRIED_ITEMS(MORVA_ITEM_REFLECT)
#undef MORVA_ITEM_REFLECT
#define MORVA_TEXT_REFLECT(text) t.Field(#text, &InventoryController::text);
    MORVA_NAME_TEXTS(MORVA_TEXT_REFLECT)
    MORVA_HINT_TEXTS(MORVA_TEXT_REFLECT)
#undef MORVA_TEXT_REFLECT
    t.Field("haveArrow", &InventoryController::haveArrow)
        .Field("armborstArrowOK", &InventoryController::armborstArrowOK)
        .Field("newArrow", &InventoryController::newArrow)
        .Field("Morva", &InventoryController::Morva)
        .Field("gameController", &InventoryController::gameController)
        .Field("mittenRing", &InventoryController::mittenRing)
        .Field("pickUpButton", &InventoryController::pickUpButton)
        .Field("dropObjectButton", &InventoryController::dropObjectButton)
        .Field("dropPoint", &InventoryController::dropPoint)
        .Field("dropPointFreezeTrap", &InventoryController::dropPointFreezeTrap)
        .Field("arrowButton", &InventoryController::arrowButton)
        .Field("shootArrowRay", &InventoryController::shootArrowRay)
        .Field("sprayButton", &InventoryController::sprayButton)
        .Field("useRemoteButton", &InventoryController::useRemoteButton)
        .Field("placeObject", &InventoryController::placeObject)
        .Field("placeObjectButton", &InventoryController::placeObjectButton)
        .Field("plankaHighlighted", &InventoryController::plankaHighlighted)
        .Field("highlightedPlanka", &InventoryController::highlightedPlanka)
        .Field("highlightedPlankaTrigger", &InventoryController::highlightedPlankaTrigger)
        .Field("plankaHole", &InventoryController::plankaHole)
        .Field("oldShotgunAnim", &InventoryController::oldShotgunAnim)
        .Field("oldShotgunLoaded", &InventoryController::oldShotgunLoaded)
        .Field("shootButton", &InventoryController::shootButton)
        .Field("shootRay", &InventoryController::shootRay)
        .Field("ammo", &InventoryController::ammo)
        .Field("textTimerOnOff", &InventoryController::textTimerOnOff)
        .Field("textTimer", &InventoryController::textTimer)
        .Method("CheckInventory", &InventoryController::CheckInventory)
        .Method("NoText", &InventoryController::NoText)
        .Method("NoObjectText", &InventoryController::NoObjectText)
        .Method("PlanktextTimer", &InventoryController::PlanktextTimer)
        .Method("placePlankaHole", &InventoryController::placePlankaHole);
}

// ---------------------------------------------------------------- haveObjects

namespace {

// Puts a picture at world x `x`; on the screen x is a fraction of the screen's width.
void PlaceAcross(const Ref<GameObject>& picture, float x, const Behaviour& owner) {
    GameObject* o = Present(picture, owner);
    if (!o) return;
    if (auto* r = o->GetComponent<RectTransform>()) {
        // Both anchors move to the same x, which pins the picture to one place instead of
        // stretching it, and the zero offset below keeps it exactly there. An x of 0.44 means 44%
        // of the way across.
        r->anchorMin.x = r->anchorMax.x = x;
        r->anchoredPosition.x = 0;
        return;
    }
    Vec3 p = o->transform().position();
    p.x = x;
    o->transform().SetPosition(p);
}

}  // namespace

void haveObjects::Update() {
    // Worked out afresh each frame, so the pictures return to the middle if either piece goes
    // again. Apart, they stand at 0.44 and 0.56, which is 0.06 to each side of the 0.5 they share
    // otherwise.
    const bool both = handleOK && ironKlumpOK;
    PlaceAcross(ironKlumpBild, both ? kIronKlumpApart : kTogether, *this);
    PlaceAcross(handleBild, both ? kHandleApart : kTogether, *this);
    if (brakedPlanka1 && brakedPlanka2) doorTag();
}

void haveObjects::doorTag() {
    // Update calls this on every frame once both planks are broken, so the flag keeps the tag and
    // the picture from being set again and again.
    if (plankaDoorTag) return;
    plankaDoorTag = true;
    if (GameObject* door = Present(plankaDoorHolder, *this)) door->SetTag("doorClosed");
    SetActive(crowbarBild, false, *this);
}

void haveObjects::Reflect(TypeBuilder<haveObjects>& t) {
    t.Field("handleOK", &haveObjects::handleOK)
        .Field("ironKlumpOK", &haveObjects::ironKlumpOK)
        .Field("playerStandOnPlatta", &haveObjects::playerStandOnPlatta)
        .Field("brakedPlanka1", &haveObjects::brakedPlanka1)
        .Field("brakedPlanka2", &haveObjects::brakedPlanka2)
        .Field("plankaDoorTag", &haveObjects::plankaDoorTag)
        .Field("handleBild", &haveObjects::handleBild)
        .Field("ironKlumpBild", &haveObjects::ironKlumpBild)
        .Field("plankaDoorHolder", &haveObjects::plankaDoorHolder)
        .Field("crowbarBild", &haveObjects::crowbarBild)
        .Method("doorTag", &haveObjects::doorTag);
}

MORVA_REGISTER(InventoryController, Behaviour)
MORVA_REGISTER(haveObjects, Behaviour)

}  // namespace morva
