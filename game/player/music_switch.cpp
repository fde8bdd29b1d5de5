/*
 * Keeps the music and its stored setting in step. turnOn and turnOff write the setting before they
 * touch the AudioSource, so the choice is kept even without a source, and Start applies it again.
 */
#include "game/player/music_switch.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/common/settings_keys.h"

namespace morva {

namespace {

AudioSource* MusicSource(Component& script) {
    auto* source = script.gameObject().GetComponent<AudioSource>();
    if (!source) Log::WarnOnce("stopMusik on \"" + script.gameObject().name() + "\" has no audio source");
    return source;
}

}  // namespace

void stopMusik::Start() {
    AudioSource* source = MusicSource(*this);
    if (!source) return;
    if (GetSetting(keys::musikOnOff) != 0) source->Stop();
    else source->Play();
}

void stopMusik::turnOn() {
    // The field and the setting run opposite ways: on is true here but 0 in the store.
    musicOnOff = true;
    SetSetting(keys::musikOnOff, 0);
    if (AudioSource* source = MusicSource(*this)) source->Play();
}

void stopMusik::turnOff() {
    musicOnOff = false;
    SetSetting(keys::musikOnOff, 1);
    if (AudioSource* source = MusicSource(*this)) source->Stop();
}

MORVA_REGISTER(stopMusik, Behaviour)

}  // namespace morva
