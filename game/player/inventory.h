// The item the player carries: one have-flag per item (the only record of
// what is held), its hand model and the template a drop copies into the
// world; dropping in a fixed order with each item's extra steps, laying the
// plank over the hole, and the two groups of on-screen texts with the timer
// that hides them after a drop.
#pragma once

#include "engine/core/registry.h"
#include "game/player/item_catalogue.h"

namespace morva {

class InventoryController : public Behaviour {
public:
#define MORVA_ITEM_FIELDS(hand, tmpl, flag) \
    Ref<GameObject> hand;                   \
    Ref<GameObject> tmpl;                   \
    bool flag = false;
    MORVA_CARRIED_ITEMS(MORVA_ITEM_FIELDS)
#undef MORVA_ITEM_FIELDS
    bool haveArrow = false;        // a dart is in the crossbow
    bool armborstArrowOK = false;  // the crossbow is loaded
    Ref<GameObject> newArrow;      // the dart template

    Ref<GameObject> Morva;  // carries the enemy, told when the teddy goes
    Ref<GameObject> gameController;
    Ref<GameObject> mittenRing, pickUpButton, dropObjectButton;
    Ref<GameObject> dropPoint;            // where a dropped item appears, in front of the player
    Ref<GameObject> dropPointFreezeTrap;  // where a dropped freeze trap appears, at the player's feet
    Ref<GameObject> arrowButton, shootArrowRay, sprayButton, useRemoteButton;
    bool placeObject = false;
    Ref<GameObject> placeObjectButton;
    bool plankaHighlighted = false;  // the ghost plank shows over the hole: the place button works
    Ref<GameObject> highlightedPlanka, highlightedPlankaTrigger, plankaHole;
    Ref<GameObject> oldShotgunAnim, shootButton, shootRay, ammo;
    bool oldShotgunLoaded = false;

#define MORVA_TEXT_FIELD(text) Ref<GameObject> text;
    MORVA_NAME_TEXTS(MORVA_TEXT_FIELD)
    MORVA_HINT_TEXTS(MORVA_TEXT_FIELD)
#undef MORVA_TEXT_FIELD

    bool textTimerOnOff = false;  // the texts go when textTimer passes kTextSeconds
    float textTimer = 0;
    static constexpr float kTextSeconds = 3.0f;

    void Update() override;

    // Drops whatever is held at the drop point (nothing held: only hides the
    // drop button) and restarts the text timer.
    void CheckInventory();
    // Hides every hint text.
    void NoText();
    // Hides the pick-up button, the aiming ring and every name text.
    void NoObjectText();
    // Shows the hint to use a plank and restarts the text timer.
    void PlanktextTimer();
    // Lays the held plank over the hole, when the ghost plank shows.
    void placePlankaHole();

    // The flag, hand model and template of one item.
    bool& Have(Item item);
    Ref<GameObject>& Hand(Item item);
    Ref<GameObject>& Template(Item item);
    // The held item, or Item::Count when the hands are empty.
    Item Held() const;

    static void Reflect(TypeBuilder<InventoryController>& t);

private:
    void DropExtraSteps(Item item);
    void StartTextTimer();
};

// Where a copy dropped at `point` appears: the point itself, or, when a wall
// stands between the player (the point's parent) and it, just this side of
// the wall, so a player standing at a wall does not drop things into the next room.
Vec3 DropPosition(const GameObject& point);

// The pictures of the pieces that go together: the handle and the iron lump
// stand side by side once both are there, else on top of each other in the
// middle; once both planks are broken the plank door becomes a door and the
// crowbar's picture goes. The pressure plate says when the player stands on it.
class haveObjects : public Behaviour {
public:
    bool handleOK = false, ironKlumpOK = false;
    bool playerStandOnPlatta = false;
    bool brakedPlanka1 = false, brakedPlanka2 = false;
    bool plankaDoorTag = false;  // the plank door has been made a door
    Ref<GameObject> handleBild, ironKlumpBild, plankaDoorHolder, crowbarBild;

    // Horizontal places of the pictures (on the screen: fractions of its width).
    static constexpr float kIronKlumpApart = 0.44f, kHandleApart = 0.56f, kTogether = 0.5f;

    void Update() override;
    // Makes the plank door a door and hides the crowbar's picture, once.
    void doorTag();

    static void Reflect(TypeBuilder<haveObjects>& t);
};

}  // namespace morva
