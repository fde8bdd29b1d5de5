/*
 * Each Start passes its own candidates to one shared template, which keeps the draw in the
 * component's number field and activates the matching object.
 */
#include "game/player/random_places.h"

#include <array>

#include "engine/core/world.h"
#include "game/common/scene_refs.h"

namespace morva {
namespace {

// Draws 1..N into `number` and switches that candidate on.
template <size_t N>
void PlaceOne(int& number, const std::array<const Ref<GameObject>*, N>& places, const Behaviour& owner) {
    // The draw counts from 1 and the array from 0, hence the subtraction: a draw of 3 switches on
    // places[2], the third candidate.
    number = RandomRange(1, static_cast<int>(N));
    SetActive(*places[static_cast<size_t>(number - 1)], true, owner);
}

}  // namespace

void RandomKeyPlace::Start() {
    PlaceOne<3>(number, {&keyPlace1, &keyPlace2, &keyPlace3}, *this);
}

void RandomKofotPlace::Start() {
    PlaceOne<3>(number, {&kofotPlace1, &kofotPlace2, &kofotPlace3}, *this);
}

void RandomDunkPlace::Start() {
    PlaceOne<4>(number, {&dunkPlace1, &dunkPlace2, &dunkPlace3, &dunkPlace4}, *this);
}

MORVA_REGISTER(RandomKeyPlace, Behaviour)
MORVA_REGISTER(RandomKofotPlace, Behaviour)
MORVA_REGISTER(RandomDunkPlace, Behaviour)

}  // namespace morva
