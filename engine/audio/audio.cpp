/*
 * Plays clips through one process-wide OpenAL device and tracks them even when that device is
 * missing. Sources and positional calls end in StartVoice, which logs the play and attaches a
 * device source if it gets one. LatePhase then ages the voice on unscaled time and releases it
 * once its clip has run out, without asking the device. Releasing marks a voice finished and parks
 * its device source; LatePhase later moves the voice to the spares. Voices and the listener list
 * hold raw component pointers, so the disable hooks must clear them before a component goes away.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cstdlib>

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/core/log.h"

namespace morva {

namespace {

// One OpenAL device and context for the process, shared by every world.
struct SharedDevice {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool ok = false;
};

SharedDevice& Device();

// Hands the device back when the program ends; sound is silent from then on.
void CloseDevice() {
    SharedDevice& d = Device();
    if (!d.ok) return;
    // Cleared first, so a world destroyed after this point skips its own device calls; its sources
    // and buffers went with the context and device.
    d.ok = false;
    // A context must not be current when it is destroyed, and a device cannot close while it still
    // has contexts, hence this order.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(d.context);
    alcCloseDevice(d.device);
}

SharedDevice& Device() {
    static SharedDevice shared = [] {
        SharedDevice d;
        d.device = alcOpenDevice(nullptr);
        if (d.device) {
            d.context = alcCreateContext(d.device, nullptr);
            if (d.context && alcMakeContextCurrent(d.context)) {
                d.ok = true;
                // With the default rolloff, gain is reference / distance between the two limits:
                // at the defaults of 1 and 30, a sound 2 units away plays at 0.5, and from 30 on
                // it stays at 1/30.
                alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
            } else {
                if (d.context) alcDestroyContext(d.context);
                alcCloseDevice(d.device);
                d.context = nullptr;
                d.device = nullptr;
            }
        }
        if (!d.ok) Log::Warn("audio: no sound device could be opened; the game runs silent (plays are still logged)");
        return d;
    }();
    static const bool closesAtExit = [] {
        if (shared.ok) std::atexit(CloseDevice);
        return true;
    }();
    (void)closesAtExit;
    return shared;
}

// Our axes are left-handed (+Z forward); OpenAL's are right-handed (-Z forward).
void ToAl(Vec3 v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

}  // namespace

// ---------------- the system ----------------

AudioSystem::AudioSystem(World& world) : world_(world) { Device(); }

// Releasing the voices first parks their device sources with the spares, so one loop deletes them
// all. Sources go before buffers because OpenAL refuses to delete a buffer that a source still
// holds.
AudioSystem::~AudioSystem() {
    for (auto& v : voices_) ReleaseVoice(*v);
    voices_.clear();
    if (Device().ok)
        for (const SpareSource& s : spareSources_) alDeleteSources(1, &s.source);
    spareSources_.clear();
    if (Device().ok)
        for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    buffers_.clear();
}

bool AudioSystem::deviceOpen() { return Device().ok; }

// Uploads a clip's samples on its first play and finds them by clip pointer later. Returns 0,
// meaning silence, without a device or samples or when the upload fails; a failure is not
// remembered, so the next play tries again.
unsigned AudioSystem::BufferFor(AudioClip* clip) {
    if (!Device().ok || clip->samples().empty()) return 0;
    for (auto& [c, buffer] : buffers_)
        if (c.get() == clip) return buffer;
    ALuint buffer = 0;
    // Drops any error left by an earlier call, so the checks below judge these calls alone.
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, clip->samples().data(), static_cast<ALsizei>(clip->samples().size() * sizeof(int16_t)),
                 clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::WarnOnce("audio: sound \"" + clip->name() + "\" could not be handed to the device; it plays silent");
        return 0;
    }
    buffers_.emplace_back(clip, buffer);
    return buffer;
}

// Adds a live voice and a log record whatever the device does: without a device source the voice
// still runs its time silently and counts as playing. `position` matters only when there is no
// owner.
AudioSystem::Voice* AudioSystem::StartVoice(AudioClip* clip, AudioSource* owner, bool main, float volumeScale,
                                            Vec3 position, PlayKind kind) {
    // Finished voices are kept for the next sounds: starting one allocates nothing.
    std::unique_ptr<Voice> voice;
    if (!spareVoices_.empty()) {
        voice = std::move(spareVoices_.back());
        spareVoices_.pop_back();
        *voice = Voice{};
    } else {
        voice = std::make_unique<Voice>();
    }
    Voice& v = *voice;
    v.clip = clip;
    v.owner = owner;
    v.main = main;
    v.loop = main && owner && owner->loop_;
    v.volumeScale = Clamp01(volumeScale);
    v.spatial = owner ? owner->spatial_ : true;
    v.position = owner ? owner->transform().position() : position;

    // The log's ring and its names are kept: a name heard before allocates nothing.
    PlayRecord& record = log_.Push();
    // The record may be a recycled one, so each field has to be written here.
    record.frame = world_.frameCount();
    record.time = world_.time();
    record.clip = Intern(clip->name());
    if (owner) {
        owner->gameObject().PathInto(pathScratch_);
        record.source = Intern(pathScratch_);
    } else {
        record.source = PlayName();
    }
    record.position = v.position;
    record.volume = (owner ? owner->volume_ : 1.0f) * v.volumeScale;
    record.kind = kind;
    record.paused = paused_;

    if (unsigned buffer = BufferFor(clip)) {
        // A device source freed by an earlier sound is used again, one that still holds this clip's
        // samples first: making a source, or giving one other samples, allocates in the library.
        ALuint source = 0;
        bool holdsClip = false;
        alGetError();
        if (!spareSources_.empty()) {
            auto spare = std::find_if(spareSources_.begin(), spareSources_.end(),
                                      [buffer](const SpareSource& s) { return s.buffer == buffer; });
            holdsClip = spare != spareSources_.end();
            if (!holdsClip) spare = spareSources_.end() - 1;
            source = spare->source;
            *spare = spareSources_.back();
            spareSources_.pop_back();
        } else {
            alGenSources(1, &source);
        }
        if (alGetError() == AL_NO_ERROR) {
            v.source = source;
            v.buffer = buffer;
            // OpenAL accepts a new buffer only on a source that is not playing or paused;
            // ReleaseVoice stopped the spares before parking them.
            if (!holdsClip) alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
            alSourcei(source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
            ApplyGain(v);
            ApplySpatial(v);
            // A voice started during a pause is left unplayed; SetPaused(false) starts it.
            if (!paused_) alSourcePlay(source);
        } else {
            Log::WarnOnce("audio: out of device voices; further sounds play silent");
        }
    }
    voices_.push_back(std::move(voice));
    return voices_.back().get();
}

// Appends until full, then hands out the oldest slot and moves `head_` past it. With 4096 records
// and `head_` at 0, the next play overwrites slot 0 and `head_` becomes 1, so slot 1 is now the
// oldest.
PlayRecord& PlayLog::Push() {
    if (ring_.empty()) ring_.resize(capacity_);
    if (size_ < capacity_) return ring_[(head_ + size_++) % capacity_];
    PlayRecord& oldest = ring_[head_];
    head_ = (head_ + 1) % capacity_;
    return oldest;
}

// Names live in a std::set because its nodes never move, so the pointers in log records stay valid
// as names are added. Erasing a name would leave its records dangling.
PlayName AudioSystem::Intern(std::string_view text) {
    if (text.empty()) return PlayName();
    auto it = names_.find(text);
    if (it == names_.end()) it = names_.emplace(text).first;
    return PlayName(&*it);
}

// An owner at 0.5 with a one-shot scale of 0.5 gives 0.25. The owner's volume is read here rather
// than stored in the voice, so SetVolume only has to call this again.
void AudioSystem::ApplyGain(Voice& v) {
    if (!v.source) return;
    float gain = (v.owner ? v.owner->volume_ : 1.0f) * v.volumeScale;
    alSourcef(v.source, AL_GAIN, Clamp01(gain));
}

void AudioSystem::ApplySpatial(Voice& v) {
    if (!v.source) return;
    float p[3] = {0, 0, 0};
    if (v.spatial) {
        ToAl(v.position, p);
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcef(v.source, AL_REFERENCE_DISTANCE, v.owner ? v.owner->minDistance_ : 1.0f);
        alSourcef(v.source, AL_MAX_DISTANCE, v.owner ? v.owner->maxDistance_ : 30.0f);
    } else {
        // Relative to the listener, with `p` left at zero: the sound sits on the listener wherever
        // it moves, so distance has no effect.
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    }
    alSourcefv(v.source, AL_POSITION, p);
}

// Ends a voice without removing it from `voices_`, so callers can release while they loop over
// that list. Clearing `owner` keeps later passes from reading through a component that may be
// gone.
void AudioSystem::ReleaseVoice(Voice& v) {
    if (v.source && Device().ok) {
        ALuint source = v.source;
        alSourceStop(source);
        spareSources_.push_back({source, v.buffer});
    }
    v.source = 0;
    v.finished = true;
    v.owner = nullptr;
}

void AudioSystem::StopVoices(AudioSource* owner, bool mainOnly) {
    for (auto& v : voices_)
        if (!v->finished && v->owner == owner && (!mainOnly || v->main)) ReleaseVoice(*v);
}

bool AudioSystem::IsPlaying(const AudioSource* owner) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [owner](const auto& v) { return !v->finished && v->owner == owner && v->main; });
}

int AudioSystem::voiceCount() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const auto& v) { return !v->finished; }));
}

int AudioSystem::CountPlays(const std::string& clip) const {
    return static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const PlayRecord& r) { return r.clip == clip; }));
}

void AudioSystem::PlayAtPoint(AudioClip* clip, Vec3 position, float volume) {
    if (!clip) return;
    StartVoice(clip, nullptr, false, volume, position, PlayKind::AtPoint);
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = Clamp01(volume);
    UpdateListener();
}

void AudioSystem::SetPaused(bool paused) {
    // Without this return, a repeated un-pause would call alSourcePlay on sounding sources, which
    // restarts them from the beginning.
    if (paused_ == paused) return;
    paused_ = paused;
    if (!Device().ok) return;
    for (auto& v : voices_) {
        if (v->finished || !v->source) continue;
        if (paused) alSourcePause(v->source);
        else alSourcePlay(v->source);  // resumes a paused source, starts one that was held from the start
    }
}

AudioListener* AudioSystem::activeListener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

// Removing first keeps a listener from being listed twice and moves a re-enabled one to the end.
// With A then B enabled, B hears; when B goes off, A takes over again.
void AudioSystem::ListenerChanged(AudioListener* listener, bool live) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
    if (live) listeners_.push_back(listener);
    UpdateListener();
}

void AudioSystem::UpdateListener() {
    if (!Device().ok) return;
    AudioListener* listener = activeListener();
    alListenerf(AL_GAIN, listener ? masterVolume_ : 0.0f);
    if (!listener) return;
    const Transform& t = listener->transform();
    float p[3];
    ToAl(t.position(), p);
    alListenerfv(AL_POSITION, p);
    float orientation[6];
    ToAl(t.forward(), orientation);
    ToAl(t.up(), orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
}

void AudioSystem::LatePhase(float) {
    const double dt = paused_ ? 0.0 : world_.unscaledDeltaTime();
    for (auto& v : voices_) {
        if (v->finished) continue;
        AudioClip* clip = v->clip.get();
        if (!clip) {
            ReleaseVoice(*v);
            continue;
        }
        v->elapsed += dt;
        // A 0.5 s clip with frames of 0.2 s reaches 0.2, 0.4, then 0.6, and is released on the
        // third frame.
        if (!v->loop && v->elapsed >= clip->length()) {
            ReleaseVoice(*v);
            continue;
        }
        if (v->owner && v->spatial) {
            Vec3 p = v->owner->transform().position();
            if (!(p == v->position)) {
                v->position = p;
                ApplySpatial(*v);
            }
        }
    }
    // Moving finished voices out leaves null pointers behind, which is why the erase below tests
    // for them; nothing may walk `voices_` between the two steps.
    for (auto& v : voices_)
        if (v->finished) spareVoices_.push_back(std::move(v));
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const auto& v) { return !v || v->finished; }),
                  voices_.end());
    UpdateListener();
}

// ---------------- sources ----------------

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    // Written into kept strings: a clip's events keep asking a switched-off source every step.
    static thread_local std::string path, text;
    gameObject().PathInto(path);
    text.assign("AudioSource on \"").append(path).append("\": ").append(what).append(
        " ignored while the source is switched off");
    Log::WarnOnce(text);
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    AudioSystem& s = system();
    // Only the main voice is stopped, so running one-shots carry on. It stops even when the source
    // has no clip to start.
    s.StopVoices(this, true);
    if (AudioClip* c = clip_.get()) s.StartVoice(c, this, true, 1.0f, {}, PlayKind::Play);
}

void AudioSource::Stop() {
    if (auto* s = world().FindModule<AudioSystem>()) s->StopVoices(this, false);
}

bool AudioSource::IsPlaying() const {
    auto* s = world().FindModule<AudioSystem>();
    return s && s->IsPlaying(this);
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    if (!c || !CanPlay("PlayOneShot")) return;
    system().StartVoice(c, this, false, volumeScale, {}, PlayKind::OneShot);
}

int AudioSource::PlayRandomOneShot(const std::vector<Ref<AudioClip>>& clips, float volumeScale) {
    // The checks come before the draw, so a refused call leaves the world's random sequence where
    // it was. For three clips the draw is 0 to 2.
    if (clips.empty() || !CanPlay("PlayRandomOneShot")) return -1;
    int index = world().random().RangeInclusive(0, static_cast<int>(clips.size()) - 1);
    PlayOneShot(clips[static_cast<size_t>(index)].get(), volumeScale);
    return index;
}

void AudioSource::PlayClipAtPoint(AudioClip* c, Vec3 position, float volume) {
    if (!c) return;
    World::Current().GetModule<AudioSystem>().PlayAtPoint(c, position, volume);
}

void AudioSource::SetClip(AudioClip* c) {
    if (c == clip_.get()) return;
    if (auto* s = world().FindModule<AudioSystem>()) s->StopVoices(this, true);
    clip_ = c;
}

void AudioSource::SetVolume(float volume) {
    volume_ = Clamp01(volume);
    if (auto* s = world().FindModule<AudioSystem>())
        for (auto& v : s->voices_)
            if (v->owner == this) s->ApplyGain(*v);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (auto* s = world().FindModule<AudioSystem>())
        for (auto& v : s->voices_)
            if (v->owner == this && v->main && !v->finished) {
                v->loop = loop;
                if (v->source) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
            }
}

void AudioSource::EngineEnable() {
    if (playOnEnable_ && clip_) Play();
}

// Needed for more than silence: voices keep a raw pointer to this source, and stopping them clears
// it.
void AudioSource::EngineDisable() { Stop(); }

// ---------------- listeners ----------------

void AudioListener::EngineEnable() { world().GetModule<AudioSystem>().ListenerChanged(this, true); }

void AudioListener::EngineDisable() {
    if (auto* s = world().FindModule<AudioSystem>()) s->ListenerChanged(this, false);
}

MORVA_REGISTER(AudioSource, Component)
MORVA_REGISTER(AudioListener, Component)

}  // namespace morva
