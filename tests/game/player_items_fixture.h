// A room for the item tests: the player with the item ray (its origin 2.2 m
// up, looking along +z), every catalogue item as a hidden loose copy in front
// of it ("W_" + tag), a hand model and a template per item, both text groups,
// the item buttons, the enemy, the car and the sound bank. The drop points
// lie off to the sides, out of the ray's way.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "game/enemy/morva_controller.h"
#include "game/escape/car.h"
#include "game/player/inventory.h"
#include "game/player/item_buttons.h"
#include "game/player/pickup.h"
#include "game/weapons/pepper_spray.h"
#include "game_fixture.h"

namespace morva::testing {

// The strings come from stringised macro arguments, so they are spelled exactly like the
// identifiers in MORVA_CARRIED_ITEMS. That lets ItemRoomScene use them both as object names and as
// component field names in the scene text.
struct ItemNames {
    const char* hand;
    // Used only as the field name on InventoryController; the template object that the field
    // points to is named after `hand`, as "T_" + hand.
    const char* tmpl;
    const char* flag;
};

// Callers index this list with static_cast<size_t>(item), so the order of MORVA_CARRIED_ITEMS has
// to match the order of the Item values. An entry out of place would pair a tag with another
// item's hand model and template.
inline const std::vector<ItemNames>& AllItemNames() {
    static const std::vector<ItemNames> names = {
#define MORVA_NAMES(hand, tmpl, flag) {#hand, #tmpl, #flag},
        MORVA_CARRIED_ITEMS(MORVA_NAMES)
#undef MORVA_NAMES
    };
    return names;
}

// Name texts come first, then hint texts. Each string serves twice in the scene: as the name of a
// hidden object under HUD and as the component field that refers to it.
inline const std::vector<const char*>& AllTextNames() {
    static const std::vector<const char*> names = {
#define MORVA_NAME(text) #text,
        MORVA_NAME_TEXTS(MORVA_NAME) MORVA_HINT_TEXTS(MORVA_NAME)
#undef MORVA_NAME
    };
    return names;
}

// The take rows of the item ray (the rows that carry an item).
inline std::vector<const AimRow*> TakeRows() {
    // The pointers refer to rows of the AimRowsInOrder table itself, so they hold only as long as
    // that table stays in place.
    std::vector<const AimRow*> out;
    // Item::Count marks a row with no item to carry. Leaving such rows out also keeps row->item a
    // valid index into AllItemNames.
    for (const AimRow& row : AimRowsInOrder())
        if (row.item != Item::Count) out.push_back(&row);
    return out;
}

// The sound asset each pick-up clip field plays in the fixture.
inline const char* SoundName(Ref<AudioClip> PickUp::*sound) {
    // Compares pointers to members, so the choice depends on which field is named and not on the
    // clip loaded in it. The names returned must agree with the clip fields given to PickUp in
    // ItemRoomScene; change both together.
    if (sound == &PickUp::plockaUppNyckel) return "Key";
    if (sound == &PickUp::plockaUppCrossbow) return "Bow";
    if (sound == &PickUp::pickUpTeddy) return "Ted";
    if (sound == &PickUp::pickUpGascan) return "Gas";
    // Covers plockaUppObject and also any clip field not listed above.
    return "Obj";
}

// `extra` adds objects to the room; `sounds` and `clips` add assets (each entry led by a comma).
inline std::string ItemRoomScene(const std::string& extra = "", const std::string& sounds = "",
                                 const std::string& clips = "") {
    // Each piece added to these strings ends in a comma, so the scene text must always put one
    // more entry after them. The closing entries "ammo", "pickUpButton", "End" and "T_Dart" do
    // this for the lists, and the "Morva" field does it for the components.
    std::string hands, templates, loose, textObjects, handFields, inventoryFields, textFields;
    for (const auto& n : AllItemNames()) {
        // Two hand models need more than a bare object. The armborst gets the three children that
        // PickUp's fields reach by path, and the oldShotgun gets the Animation behind
        // oldShotgunAnim. The text starts with a comma because it follows "active", and is empty
        // for the other items.
        const std::string kids = std::string(n.hand) == "armborst"
                                     ? R"(, "children": [{"name": "arrowArmborst", "active": false},
                                         {"name": "Armborstladdad", "active": false}, {"name": "ArmborstOladdad", "active": false}])"
                                 : std::string(n.hand) == "oldShotgun"  // the shotgun's hand model plays its loading
                                     ? R"(, "components": [{"type": "Animation", "playOnEnable": false, "clips": ["Load", "OpenEmpty"]}])"
                                     : "";
        hands += std::string(R"({"name": ")") + n.hand + R"(", "active": false)" + kids + "},";
        // For the hand name "oldShotgun" this adds the field "oldShotgun" with the path
        // "Player/Hand/oldShotgun".
        handFields += std::string("\"") + n.hand + "\": \"Player/Hand/" + n.hand + "\", ";
        inventoryFields += std::string("\"") + n.tmpl + "\": \"template:T_" + n.hand + "\", ";
    }
    // Templates are built from the take rows because the tag is found there, while the object's
    // name comes from the item. A carried item without a take row would leave its inventory field
    // pointing at a template that does not exist.
    for (const AimRow* row : TakeRows()) {
        const char* hand = AllItemNames()[static_cast<size_t>(row->item)].hand;
        templates += std::string(R"({"name": "T_)") + hand + R"(", "tag": ")" + row->tag +
                     R"(", "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}]},)";
    }
    // Every row gets a loose object here, not just the take rows. They all share one spot, so they
    // start inactive and a test shows the one it needs. The height matches the ray: the player at
    // 1.4 plus SeeRay at 0.8 gives 2.2.
    for (const AimRow& row : AimRowsInOrder())
        loose += std::string(R"({"name": "W_)") + row.tag + R"(", "tag": ")" + row.tag +
                 R"(", "active": false, "position": [0, 2.2, 2], "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}]},)";
    for (const char* t : AllTextNames()) {
        textObjects += std::string(R"({"name": ")") + t + R"(", "active": false},)";
        textFields += std::string("\"") + t + "\": \"HUD/" + t + "\", ";
    }
    // PickUp and InventoryController both receive this block, so the two work on the same buttons,
    // drop point and hand objects.
    const std::string shared = R"("gameController": "GameController", "mittenRing": "HUD/mittenRing",
        "pickUpButton": "HUD/pickUpButton", "dropObjectButton": "HUD/dropObjectButton", "dropPoint": "Player/dropPoint",
        "sprayButton": "HUD/sprayButton", "useRemoteButton": "HUD/useRemoteButton", "arrowButton": "HUD/arrowButton",
        "shootArrowRay": "Player/shootArrowRay", "shootButton": "HUD/shootButton", "shootRay": "Player/shootRay",
        "oldShotgunAnim": "Player/Hand/oldShotgun", "ammo": "Player/Hand/ammo", "newArrow": "template:T_Dart", )";
    // The additions join differently: `sounds` and `clips` follow a finished entry, but `extra`
    // follows a comma and comes before "End", so each object in it must end with a comma. The
    // player's capsule is 2.76 high and centred at 1.4, which leaves its bottom 0.02 above the
    // floor's top at 0.
    return std::string(R"({"assets": {"sound": {
        "Obj": {"synth": "noise", "seconds": 0.05, "seed": 1}, "Key": {"synth": "noise", "seconds": 0.05, "seed": 2},
        "Bow": {"synth": "noise", "seconds": 0.05, "seed": 3}, "Ted": {"synth": "noise", "seconds": 0.05, "seed": 4},
        "Gas": {"synth": "noise", "seconds": 0.05, "seed": 5}, "Fall": {"synth": "noise", "seconds": 0.05, "seed": 6},
        "CbLoad": {"synth": "noise", "seconds": 0.05, "seed": 7}, "GunLoad": {"synth": "noise", "seconds": 0.05, "seed": 8},
        "GunEmpty": {"synth": "noise", "seconds": 0.05, "seed": 9}, "GunLoaded": {"synth": "noise", "seconds": 0.05, "seed": 10})" + sounds + R"(},
      "clip": {"Load": {"length": 0.2, "curves": [{"rotation": [[0, 0, 0, 0], [0.2, 10, 0, 0]]}]},
               "OpenEmpty": {"length": 0.2, "curves": [{"rotation": [[0, 0, 0, 0], [0.2, 20, 0, 0]]}]})" + clips + R"(}},
     "objects": [
      {"name": "Floor", "static": true, "tag": "golv", "position": [0, -0.1, 0],
       "components": [{"type": "BoxCollider", "size": [60, 0.2, 60]}]},
      {"name": "Player", "tag": "Player", "position": [0, 1.4, 0], "components": [
        {"type": "CharacterController", "height": 2.76, "radius": 0.4},
        {"type": "AudioSource", "spatial": false},
        {"type": "PickUp", )") + shared + textFields + handFields + R"(
         "Morva": "Morva", "SeeRay": "Player/SeeRay", "soundHolder": "Sounds", "layerMask": 256,
         "plockaUppObject": "Obj", "plockaUppNyckel": "Key", "plockaUppCrossbow": "Bow", "pickUpTeddy": "Ted",
         "pickUpGascan": "Gas", "arrowArmborst": "Player/Hand/armborst/arrowArmborst",
         "Armborstladdad": "Player/Hand/armborst/Armborstladdad", "ArmborstOladdad": "Player/Hand/armborst/ArmborstOladdad",
         "sprayParticle": "Player/sprayParticle"}],
       "children": [
        {"name": "SeeRay", "position": [0, 0.8, 0]},
        {"name": "dropPoint", "position": [3, 0.8, 0]},
        {"name": "dropPointFreezeTrap", "position": [-3, 0.8, 0]},
        {"name": "shootRay", "active": false}, {"name": "shootArrowRay", "active": false},
        {"name": "sprayParticle", "active": true},
        {"name": "Hand", "children": [)" + hands + R"(
          {"name": "ammo", "active": false}]}]},
      {"name": "HUD", "children": [)" + textObjects + R"(
        {"name": "pickUpButton", "active": false, "components": [{"type": "Button"}, {"type": "SeeObjects", "handHolder": "Player"}]},
        {"name": "mittenRing", "active": false},
        {"name": "dropObjectButton", "active": false, "components": [{"type": "Button"},
          {"type": "dropObjects", "gameController": "GameController", "btn1": "HUD/dropObjectButton"}]},
        {"name": "placeObjectButton", "active": false, "components": [{"type": "Button"},
          {"type": "placePlankaHole", "gameController": "GameController", "btn1": "HUD/placeObjectButton"}]},
        {"name": "sprayButton", "active": false, "components": [{"type": "sprayPepper", "sprayTime": true}]},
        {"name": "useRemoteButton", "active": false}, {"name": "arrowButton", "active": false},
        {"name": "shootButton", "active": false}]},
      {"name": "GameController", "components": [
        {"type": "InventoryController", )" + shared + textFields + handFields + inventoryFields + R"(
         "Morva": "Morva", "dropPointFreezeTrap": "Player/dropPointFreezeTrap", "placeObjectButton": "HUD/placeObjectButton"},
        {"type": "checkTheCar"}]},
      {"name": "Morva", "position": [20, 0, 20], "components": [{"type": "EnemyAIMorva", "enabled": false}]},
      {"name": "Sounds", "components": [{"type": "soundEffects", "fallFloor": "Fall", "crossbowLoad": "CbLoad",
        "shotgunLoad": "GunLoad", "shotgunEmpty": "GunEmpty", "pickUpLoaded": "GunLoaded"}]},
      )" + loose + extra + R"(
      {"name": "End"}],
     "templates": [)" + templates + R"(
      {"name": "T_Dart", "tag": "arrow", "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}]}]})";
}

// SetUp loads the plain room, and a test that needs more objects or assets calls LoadRoom with
// them. Place and Take then drive the pick-up through real frames, while Plays, FlagsSet and
// Clones read the outcome.
class ItemRoom : public GameTest {
protected:
    void SetUp() override { LoadRoom(); }
    void LoadRoom(const std::string& extra = "", const std::string& sounds = "", const std::string& clips = "") {
        Load(ItemRoomScene(extra, sounds, clips));
        world.Step(0.02f);
        pickup = world.Find("Player")->GetComponent<PickUp>();
        inventory = world.Find("GameController")->GetComponent<InventoryController>();
        // A failed ASSERT leaves only this function. In SetUp that also keeps the test body from
        // running, but a body that calls LoadRoom itself carries on after the failure.
        ASSERT_TRUE(pickup && inventory);
    }
    // Shows the loose copy of `tag` in front of the ray (a fresh one when it was taken).
    GameObject* Place(const std::string& tag) {
        // The loose copies start inactive, so the search has to include inactive objects.
        GameObject* o = world.FindIncludingInactive("W_" + tag);
        // An object waiting to be destroyed can still be found by name; showing it again would
        // give the ray an item about to vanish.
        if (o && !o->markedForDestroy()) {
            o->SetActive(true);
            return o;
        }
        // Goes from tag to row, to item, to hand name, to template. Only tags with a take row can
        // be made afresh this way; the new copy appears at the same point as the first.
        for (const AimRow* row : TakeRows())
            if (tag == row->tag)
                if (GameObject* proto = world.FindTemplate(std::string("T_") + AllItemNames()[static_cast<size_t>(row->item)].hand))
                    return world.Instantiate(*proto, {0, 2.2f, 2}, Quat::Identity());
        // Records the failure without stopping the test, so the caller receives null and goes on.
        ADD_FAILURE() << "no loose " << tag;
        return nullptr;
    }
    // Aims at `tag` for a frame, then presses the pick-up button and lets the press act.
    void Take(const std::string& tag) {
        Place(tag);
        // The item must be in view for a frame before the press, so that the ray has had a chance
        // to find it.
        world.Step(0.02f);
        // Sets the flag directly in place of a click on the button; the step after it is the frame
        // in which PickUp can act on it.
        pickup->pickUp = true;
        world.Step(0.02f);
    }
    int Plays(const char* clip) { return world.GetModule<AudioSystem>().CountPlays(clip); }
    int FlagsSet() {
        int n = 0;
        // Asks about every item from 0 up to kItemCount, so a result of 1 shows that one item is
        // held and no other flag was left set.
        for (int i = 0; i < kItemCount; ++i) n += inventory->Have(static_cast<Item>(i)) ? 1 : 0;
        return n;
    }
    std::vector<GameObject*> Clones(const std::string& name) {
        std::vector<GameObject*> out;
        // Looks at root objects only and needs the exact name, so hand models and other children
        // are not counted. Objects already marked for destruction are skipped.
        for (GameObject* root : world.Roots())
            if (root->name() == name && !root->markedForDestroy()) out.push_back(root);
        return out;
    }
    // Both pointers are null until LoadRoom has run and are looked up again on each load. The
    // components belong to the world, not to the fixture.
    PickUp* pickup = nullptr;
    InventoryController* inventory = nullptr;
};

}  // namespace morva::testing
