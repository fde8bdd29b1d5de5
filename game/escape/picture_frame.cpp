/*
 * Moves carried pieces from the player's hand into the frame while the player stays in the trigger
 * volume. Each stay event pairs the inventory's and the day component's flags with the matching
 * scene objects and handles the first piece that is held. The flags carry the state, and the
 * objects in the frame and in the hand are switched to match.
 */
#include "game/escape/picture_frame.h"

#include "engine/physics/collider.h"
#include "game/common/scene_refs.h"
#include "game/daycycle/day_start.h"
#include "game/player/inventory.h"
#include "game/player/sound_effects.h"

namespace morva {

void tavelbitTrigger::OnTriggerStay(Collider& other) {
    if (!other.CompareTag("Player")) return;
    auto* inventory = ComponentOf<InventoryController>(gameController, *this);
    auto* day = ComponentOf<startNewDay>(gameController, *this);
    // Both components must be there before a flag changes, or a piece could leave the inventory
    // without being recorded as placed.
    if (!inventory || !day) return;
    struct Piece {
        // The references let the loop write straight into the components, even through a const
        // Piece.
        bool& have;
        bool& placed;
        const Ref<GameObject>& inFrame;
        const Ref<GameObject>& inHand;
    };
    // Row order is the priority: with pieces 2 and 4 held, one call places 2 and the next places
    // 4.
    const Piece pieces[] = {{inventory->havetb1, day->tavelbit1, tb1Ram, tb1Hand},
                            {inventory->havetb2, day->tavelbit2, tb2Ram, tb2Hand},
                            {inventory->havetb3, day->tavelbit3, tb3Ram, tb3Hand},
                            {inventory->havetb4, day->tavelbit4, tb4Ram, tb4Hand}};
    for (const Piece& p : pieces) {
        if (!p.have) continue;
        p.have = false;
        p.placed = true;
        SetActive(p.inFrame, true, *this);
        SetActive(p.inHand, false, *this);
        SetActive(dropObjectButton, false, *this);
        SetActive(mittenRing, false, *this);
        if (auto* sounds = ComponentOf<soundEffects>(soundHolder, *this)) sounds->tavelbitPlace();
        return;  // one piece per step
    }
}

void tavelbitTrigger::Reflect(TypeBuilder<tavelbitTrigger>& t) {
    t.Field("gameController", &tavelbitTrigger::gameController)
        .Field("tb1Ram", &tavelbitTrigger::tb1Ram)
        .Field("tb2Ram", &tavelbitTrigger::tb2Ram)
        .Field("tb3Ram", &tavelbitTrigger::tb3Ram)
        .Field("tb4Ram", &tavelbitTrigger::tb4Ram)
        .Field("tb1Hand", &tavelbitTrigger::tb1Hand)
        .Field("tb2Hand", &tavelbitTrigger::tb2Hand)
        .Field("tb3Hand", &tavelbitTrigger::tb3Hand)
        .Field("tb4Hand", &tavelbitTrigger::tb4Hand)
        .Field("dropObjectButton", &tavelbitTrigger::dropObjectButton)
        .Field("mittenRing", &tavelbitTrigger::mittenRing)
        .Field("soundHolder", &tavelbitTrigger::soundHolder);
}

MORVA_REGISTER(tavelbitTrigger, Behaviour)

}  // namespace morva
