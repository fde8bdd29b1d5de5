// Sound: sources on scene objects, one-shots, positional one-shots, the
// listener, master volume and pausing everything, over OpenAL Soft.
//
// Rules scripts rely on:
//  - A source's volume (and the master volume) is clamped to [0, 1] whenever it
//    is set, from code or by a scene; NaN reads as 0.
//  - Play restarts the source's own clip; one-shots overlap it and each other
//    and never interrupt it. Stop silences the source and its one-shots.
//  - A play-on-enable source starts when its object is switched on and, like
//    every source, stops when it is switched off or destroyed.
//  - A positional one-shot belongs to no object and outlives its caller.
//  - A random pick from an empty array plays nothing; a missing clip plays nothing.
//  - Pausing holds every voice where it is (new plays start held) until un-paused.
//  - The last enabled listener on an active object hears; with none, silence.
//  - Playing time runs on unscaled time: a time scale of 0 does not stop sound.
//  - Every play is recorded in the play log (clip, source, position, volume)
//    also when no sound device could be opened, so headless tests can check
//    what was heard.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace morva {

class AudioSource;
class AudioListener;

// How a sound was started.
enum class PlayKind {
    Play,     // a source's own clip
    OneShot,  // a one-shot on a source
    AtPoint,  // a positional one-shot at a point
};

// A name kept once by the audio system for its play log (a clip name or an
// object path), so logging a play copies a pointer instead of a string. It
// reads like the string it names.
class PlayName {
public:
    PlayName() : text_(&Empty()) {}
    explicit PlayName(const std::string* text) : text_(text) {}
    const std::string& str() const { return *text_; }
    operator const std::string&() const { return *text_; }
    bool empty() const { return text_->empty(); }
    friend bool operator==(const PlayName& a, std::string_view b) { return std::string_view(*a.text_) == b; }
    friend bool operator==(const PlayName& a, const PlayName& b) { return *a.text_ == *b.text_; }
    friend std::ostream& operator<<(std::ostream& os, const PlayName& n) { return os << *n.text_; }

private:
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }
    const std::string* text_;
};

// One line of the play log.
struct PlayRecord {
    uint64_t frame = 0;
    double time = 0;      // scaled game time
    PlayName clip;
    PlayName source;      // path of the source's object; empty for a positional one-shot
    Vec3 position;        // world position of the sound
    float volume = 0;     // the sound's own volume in [0, 1], before the master volume
    PlayKind kind = PlayKind::Play;
    bool paused = false;  // started while all sound was paused
};

// The play log: the newest plays, oldest first, in a ring of fixed size that
// is filled once and then overwritten from its oldest record.
class PlayLog {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = PlayRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = const PlayRecord*;
        using reference = const PlayRecord&;
        Iterator() = default;
        Iterator(const PlayLog* log, size_t i) : log_(log), i_(i) {}
        reference operator*() const { return (*log_)[i_]; }
        pointer operator->() const { return &(*log_)[i_]; }
        Iterator& operator++() { ++i_; return *this; }
        Iterator operator++(int) { Iterator old = *this; ++i_; return old; }
        bool operator==(const Iterator& o) const { return i_ == o.i_; }
    private:
        const PlayLog* log_ = nullptr;
        size_t i_ = 0;
    };

    explicit PlayLog(size_t capacity) : capacity_(capacity) {}
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_t capacity() const { return capacity_; }
    // The i-th record, 0 being the oldest kept.
    const PlayRecord& operator[](size_t i) const { return ring_[(head_ + i) % capacity_]; }
    const PlayRecord& front() const { return (*this)[0]; }
    const PlayRecord& back() const { return (*this)[size_ - 1]; }
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size_); }
    void clear() { head_ = 0; size_ = 0; }
    // The record to write the next play into; it replaces the oldest when full.
    PlayRecord& Push();

private:
    std::vector<PlayRecord> ring_;  // sized to capacity_ on the first play
    size_t capacity_;
    size_t head_ = 0;
    size_t size_ = 0;
};

// The world's sound: voices, the listener, master volume, pause and the play log.
class AudioSystem : public Module {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    int order() const override { return 300; }
    void LatePhase(float dt) override;

    // True when a device is open (the null device counts); false means silence.
    static bool deviceOpen();

    // Plays `clip` once at a world point, owned by nobody; nullptr plays nothing.
    void PlayAtPoint(AudioClip* clip, Vec3 position, float volume = 1.0f);

    // Master volume in [0, 1] (the listener's volume).
    void SetMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }
    // Pauses or resumes every voice.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    // The listener that hears, or nullptr.
    AudioListener* activeListener() const;
    // Voices sounding now (one-shots included).
    int voiceCount() const;

    // What has been played, oldest first (the last kPlayLogLimit plays).
    static constexpr size_t kPlayLogLimit = 4096;
    const PlayLog& playLog() const { return log_; }
    void ClearPlayLog() { log_.clear(); }
    // Number of logged plays of `clip`.
    int CountPlays(const std::string& clip) const;

private:
    friend class AudioSource;
    friend class AudioListener;

    struct Voice {
        Ref<AudioClip> clip;
        AudioSource* owner = nullptr;  // null for a positional one-shot
        bool main = false;             // the owner's own clip
        bool loop = false;
        float volumeScale = 1;         // one-shot scale, times the owner's volume
        Vec3 position;
        bool spatial = true;
        double elapsed = 0;            // seconds played
        unsigned source = 0;           // OpenAL source; 0 when silent
        unsigned buffer = 0;           // the samples the source holds
        bool finished = false;
    };

    Voice* StartVoice(AudioClip* clip, AudioSource* owner, bool main, float volumeScale, Vec3 position, PlayKind kind);
    void StopVoices(AudioSource* owner, bool mainOnly);
    void ReleaseVoice(Voice& v);
    bool IsPlaying(const AudioSource* owner) const;
    void ApplyGain(Voice& v);
    void ApplySpatial(Voice& v);
    void ListenerChanged(AudioListener* listener, bool live);
    unsigned BufferFor(AudioClip* clip);
    void UpdateListener();

    World& world_;
    std::vector<std::unique_ptr<Voice>> voices_;
    std::vector<std::unique_ptr<Voice>> spareVoices_;
    // The device's sources of finished voices, stopped, each still holding the samples it last played.
    struct SpareSource {
        unsigned source = 0;
        unsigned buffer = 0;
    };
    std::vector<SpareSource> spareSources_;
    std::vector<AudioListener*> listeners_;  // live ones, in the order they went live
    std::vector<std::pair<Ref<AudioClip>, unsigned>> buffers_;
    PlayName Intern(std::string_view text);

    PlayLog log_{kPlayLogLimit};
    std::set<std::string, std::less<>> names_;  // every name the log has used
    std::string pathScratch_;                   // a source's path, built before it is interned
    float masterVolume_ = 1;
    bool paused_ = false;
};

// A sound source on a scene object.
class AudioSource : public Component {
public:
    // Plays the source's clip from its start (restarting it when it already plays).
    void Play();
    // Stops the clip and the source's one-shots.
    void Stop();
    // True while the source's own clip plays (also while all sound is paused).
    bool IsPlaying() const;
    // Plays `clip` once over whatever the source plays, at the source's volume times `volumeScale`.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    // Plays one clip picked at random (the world's seeded source) as a one-shot;
    // returns its index, or -1 when the array is empty.
    int PlayRandomOneShot(const std::vector<Ref<AudioClip>>& clips, float volumeScale = 1.0f);
    // Plays `clip` once at a world point in the current world, outliving the caller.
    static void PlayClipAtPoint(AudioClip* clip, Vec3 position, float volume = 1.0f);

    AudioClip* clip() const { return clip_.get(); }
    // Changes the clip; a playing clip that is replaced stops.
    void SetClip(AudioClip* clip);
    float volume() const { return volume_; }
    // Sets the volume, clamped to [0, 1]; playing voices follow at once.
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool playOnEnable() const { return playOnEnable_; }
    void SetPlayOnEnable(bool value) { playOnEnable_ = value; }
    // 3D: heard from the object's position; otherwise heard the same everywhere.
    bool spatial() const { return spatial_; }
    void SetSpatial(bool value) { spatial_ = value; }
    float minDistance() const { return minDistance_; }
    float maxDistance() const { return maxDistance_; }

    static void Reflect(TypeBuilder<AudioSource>& t) {
        t.Field("clip", &AudioSource::clip_)
            .Field("volume", &AudioSource::volume_, 0.0f, 1.0f)
            .Field("loop", &AudioSource::loop_)
            .Field("playOnEnable", &AudioSource::playOnEnable_)
            .Field("spatial", &AudioSource::spatial_)
            .Field("minDistance", &AudioSource::minDistance_)
            .Field("maxDistance", &AudioSource::maxDistance_)
            .Method("Play", &AudioSource::Play)
            .Method("Stop", &AudioSource::Stop);
    }

protected:
    void EngineEnable() override;
    void EngineDisable() override;

private:
    friend class AudioSystem;
    AudioSystem& system() const { return world().GetModule<AudioSystem>(); }
    bool CanPlay(const char* what) const;

    Ref<AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool playOnEnable_ = false;
    bool spatial_ = false;
    float minDistance_ = 1;
    float maxDistance_ = 30;
};

// Where the player hears from; the last one enabled on an active object wins.
class AudioListener : public Component {
protected:
    void EngineEnable() override;
    void EngineDisable() override;
};

}  // namespace morva
