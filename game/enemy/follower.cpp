#include "game/enemy/follower.h"

namespace morva {

MORVA_REGISTER(AIfollow, Behaviour)

}  // namespace morva
