/*
 * Marks the holders' objects to survive scene loads; one holder also reads the look sensitivity
 * from the store.
 */
#include "game/daycycle/scene_holders.h"

#include "engine/core/world.h"
#include "game/common/settings_keys.h"

namespace morva {

void BetweenScenesValues::Awake() { DontDestroyOnLoad(&gameObject()); }
void gameOverScenes::Awake() { DontDestroyOnLoad(&gameObject()); }
void SaveSensitivityData::Awake() { DontDestroyOnLoad(&gameObject()); }

void saveSensitivityData::Start() {
    DontDestroyOnLoad(&gameObject());
    LoadFromStore();
}

// Replaces the whole value on each call: a stored 200 gives 200, while a stored 5 lies below the
// range and gives 150.
void saveSensitivityData::LoadFromStore() { sliderValue = StoredSensitivity(); }

MORVA_REGISTER(BetweenScenesValues, Behaviour)
MORVA_REGISTER(gameOverScenes, Behaviour)
MORVA_REGISTER(SaveSensitivityData, Behaviour)
MORVA_REGISTER(saveSensitivityData, Behaviour)

}  // namespace morva
