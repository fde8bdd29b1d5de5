/*
 * Plays named clips on a game object and its children, blending those that overlap and calling
 * script operations at the clips' events. Play and CrossFade only set up per-clip states; the work
 * happens when AnimationModule's late phase calls Sample on each live Animation. Sample moves the
 * fades and times on, collects the events passed, adds each clip's curves into one weighted blend
 * per target object, writes the blends to the transforms, and only then fires the events. Scripts
 * therefore see the finished pose and may stop clips or disable objects without disturbing the
 * sampling.
 */
#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/value_io.h"

namespace morva {

using nlohmann::json;

// ---------------- per-clip speeds ----------------

float ClipSpeeds::Get(std::string_view clip) const {
    // A plain list searched in order; a clip without an entry runs at normal speed.
    for (auto& [name, speed] : entries)
        if (name == clip) return speed;
    return 1.0f;
}

// Overwrites an existing entry, so a name set through here is listed only once.
void ClipSpeeds::Set(std::string_view clip, float speed) {
    for (auto& [name, value] : entries)
        if (name == clip) {
            value = speed;
            return;
        }
    entries.emplace_back(std::string(clip), speed);
}

namespace {

// Warns once that an object has no clip of that name. The text is written into
// kept strings, so asking again for a missing clip allocates nothing.
void WarnNoClip(const GameObject& object, std::string_view name) {
    static thread_local std::string path, text;
    object.PathInto(path);
    text.assign("Animation on \"").append(path).append("\" has no clip \"").append(name).append("\"");
    Log::WarnOnce(text);
}
// Reads, writes and copies the speeds as a JSON object, such as {"walk": 1.5}. Read reports
// success with an empty string and failure with the message.
struct ClipSpeedsType : FieldType {
    std::string Expected() const override { return "object {\"clip name\": speed}"; }
    std::string Read(const json& value, void* dst, FieldReader&) const override {
        if (!value.is_object()) return "expected " + Expected();
        auto* speeds = static_cast<ClipSpeeds*>(dst);
        // What is read replaces the old speeds instead of being merged into them.
        speeds->entries.clear();
        for (auto it = value.begin(); it != value.end(); ++it) {
            float speed = 0;
            if (!value_io::ReadFloat(*it, speed)) return "speed of clip \"" + it.key() + "\" must be a number";
            speeds->Set(it.key(), speed);
        }
        return {};
    }
    std::string Format(const void* src) const override {
        json out = json::object();
        for (auto& [name, speed] : static_cast<const ClipSpeeds*>(src)->entries) out[name] = speed;
        return out.dump();
    }
    // Entries hold just names and numbers, no object references, so the clone map is not needed.
    void Copy(const void* src, void* dst, const CloneMap&) const override {
        *static_cast<ClipSpeeds*>(dst) = *static_cast<const ClipSpeeds*>(src);
    }
};
}  // namespace

const FieldType* FieldTraits<ClipSpeeds>::Get() {
    static ClipSpeedsType type;
    return &type;
}

// ---------------- the component ----------------

AnimationClip* Animation::GetClip(std::string_view name) const {
    // The default clip is tried first and so wins over a clip of the same name in the list. Empty
    // references are passed over.
    if (AnimationClip* c = clip.get(); c && c->name() == name) return c;
    for (auto& r : clips)
        if (AnimationClip* c = r.get(); c && c->name() == name) return c;
    return nullptr;
}

void Animation::AddClip(AnimationClip* added) {
    // Adding the same clip twice does nothing. A different clip with a name already taken is
    // appended, but lookups by name go on finding the earlier one.
    if (!added || GetClip(added->name()) == added) return;
    clips.emplace_back(added);
}

// Makes the state on first use, and returns null only when no such clip exists. The pointer leads
// into states_, so it must not be kept across a call that may add another state.
Animation::State* Animation::FindState(std::string_view name) {
    for (auto& s : states_)
        if (AnimationClip* c = s.clip.get(); c && c->name() == name) return &s;
    AnimationClip* c = GetClip(name);
    if (!c) return nullptr;
    // Room for a state per clip the first time: later first plays add theirs without moving the list.
    if (states_.capacity() < clips.size() + 1) states_.reserve(clips.size() + 1);
    State s;
    s.clip = c;
    states_.push_back(std::move(s));
    return &states_.back();
}

// The const lookup creates nothing, so asking about a clip that was never played leaves no state
// behind.
const Animation::State* Animation::FindState(std::string_view name) const {
    for (auto& s : states_)
        if (AnimationClip* c = s.clip.get(); c && c->name() == name) return &s;
    return nullptr;
}

void Animation::Start(State& s) {
    // A clip that was not playing starts from its beginning; running backwards
    // it goes on from where it stands (the end, for a once-clip that finished).
    s.timeBeforeStart = s.time;
    // The speed may still change between this call and the next Sample, so the choice of start is
    // made again there. A clip resting at 2 s is set to 0 here at speed 1; if the speed turns to
    // -1 before the sample, timeBeforeStart brings back the 2.
    s.startPending = true;
    if (speeds.Get(s.clip->name()) >= 0) s.time = 0;
    s.playing = true;
    // Lets an event lying exactly on the starting time fire in the first step.
    s.fresh = true;
}

// Rewinds as well as stopping, so a later backward start has no old position to go on from. It
// does not touch the clip, which may already be gone.
void Animation::Halt(State& s) {
    s.playing = false;
    s.weight = 0;
    s.targetWeight = 0;
    s.fadeRate = 0;
    s.time = 0;
    s.startPending = false;
}

bool Animation::Play(std::string_view name) {
    State* target = FindState(name);
    if (!target) {
        WarnNoClip(gameObject(), name);
        return false;
    }
    // FindState has already added any new state, so the target pointer stays valid through this
    // loop.
    for (auto& s : states_)
        if (&s != target && s.playing) Halt(s);
    // A clip already playing is not restarted; it goes on from its present time, and the lines
    // below end any fade it was in.
    if (!target->playing) Start(*target);
    target->weight = 1;
    target->targetWeight = 1;
    target->fadeRate = 0;
    return true;
}

bool Animation::Play() {
    if (!clip) return false;
    return Play(clip->name());
}

void Animation::CrossFade(std::string_view name, float seconds) {
    // Without a duration the switch is immediate, which also keeps the division below away from
    // zero.
    if (seconds <= 0) {
        Play(name);
        return;
    }
    State* target = FindState(name);
    if (!target) {
        WarnNoClip(gameObject(), name);
        return;
    }
    // Weight per second: a fade of 0.25 s gives 4, so a step of 0.02 s moves a weight by 0.08. A
    // clip that starts from a partial weight arrives sooner.
    const float rate = 1.0f / seconds;
    for (auto& s : states_) {
        if (&s == target || !s.playing) continue;
        s.targetWeight = 0;
        s.fadeRate = rate;
    }
    // A target still playing, perhaps on its way out, keeps its time and climbs from its current
    // weight.
    if (!target->playing) {
        Start(*target);
        target->weight = 0;
    }
    target->targetWeight = 1;
    target->fadeRate = rate;
}

bool Animation::IsPlaying(std::string_view name) const {
    const State* s = FindState(name);
    return s && s->playing;
}

bool Animation::IsPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const State& s) { return s.playing; });
}

void Animation::Stop(std::string_view name) {
    for (auto& s : states_)
        if (AnimationClip* c = s.clip.get(); c && c->name() == name) Halt(s);
}

void Animation::Stop() {
    for (auto& s : states_) Halt(s);
}

float Animation::time(std::string_view name) const {
    const State* s = FindState(name);
    return s ? static_cast<float>(s->time) : 0.0f;
}

// Works on a clip that is not playing too, but a later start at speed 0 or above rewinds it to 0;
// only a backward start goes on from the time set.
void Animation::SetTime(std::string_view name, float seconds) {
    if (State* s = FindState(name)) {
        s->time = seconds;
        s->fresh = true;
        // Otherwise the next Sample would replace the time just set with the start it had put off.
        s->startPending = false;
    }
}

float Animation::weight(std::string_view name) const {
    const State* s = FindState(name);
    return s && s->playing ? s->weight : 0.0f;
}

void Animation::EngineEnable() {
    world().GetModule<AnimationModule>().Register(this);
    if (playOnEnable && clip) Play(clip->name());
}

// States are not halted, so a clip that was playing resumes where it stood once the component is
// enabled again. FindModule allows for the module being absent.
void Animation::EngineDisable() {
    if (auto* m = world().FindModule<AnimationModule>()) m->Unregister(this);
}

// Resolves each curve's path to an object, with bound[i] belonging to curves[i]; an empty path
// means this object itself. Sample does this once per state, so a child that was missing then
// stays skipped for that state.
void Animation::Bind(State& s) {
    AnimationClip* c = s.clip.get();
    s.bound.assign(c->curves.size(), Ref<GameObject>());
    for (size_t i = 0; i < c->curves.size(); ++i) {
        const std::string& path = c->curves[i].path;
        Transform* t = path.empty() ? &transform() : transform().Find(path);
        if (t) {
            s.bound[i] = &t->gameObject();
        } else {
            Log::WarnOnce("clip \"" + c->name() + "\" on \"" + gameObject().Path() + "\": no child \"" + path +
                          "\"; that curve is skipped");
        }
    }
    s.boundOnce = true;
}

namespace {

// Where in the clip a time that keeps growing past the end samples, by wrap mode.
double LocalTime(WrapMode wrap, double t, double length) {
    if (length <= 0) return 0;
    switch (wrap) {
        case WrapMode::Loop: {
            // fmod keeps the sign of t, so backward playback needs the shift: with length 2, t =
            // -0.5 becomes 1.5.
            double r = std::fmod(t, length);
            return r < 0 ? r + length : r;
        }
        case WrapMode::PingPong: {
            // One period is the way there and back. With length 2, t = 3 lies in the returning
            // half and samples at 4 - 3 = 1.
            double period = 2 * length;
            double r = std::fmod(t, period);
            if (r < 0) r += period;
            return r <= length ? r : period - r;
        }
        default: return std::clamp(t, 0.0, length);
    }
}

// One transform's blend of the poses of several clips.
struct Blend {
    GameObject* object = nullptr;
    Vec3 position;
    float positionWeight = 0;
    // Starts at all zeros, not at the identity, because it is a sum that Apply normalises.
    Quat rotationSum{0, 0, 0, 0};
    Quat firstRotation;
    float rotationWeight = 0;
    Vec3 scale;
    float scaleWeight = 0;
};

// Each channel keeps its own weight, since a curve may animate the position and leave rotation or
// scale alone.
void Accumulate(Blend& b, const CurvePose& pose, float w) {
    if (pose.hasPosition) {
        b.position += pose.position * w;
        b.positionWeight += w;
    }
    if (pose.hasScale) {
        b.scale += pose.scale * w;
        b.scaleWeight += w;
    }
    if (pose.hasRotation) {
        // q and -q are the same rotation, but summed with opposite signs they would cancel out.
        // Each later one is flipped to the side of the first.
        Quat q = pose.rotation;
        if (b.rotationWeight == 0) b.firstRotation = q;
        else if (Dot(q, b.firstRotation) < 0) q = {-q.x, -q.y, -q.z, -q.w};
        b.rotationSum = {b.rotationSum.x + q.x * w, b.rotationSum.y + q.y * w, b.rotationSum.z + q.z * w,
                         b.rotationSum.w + q.w * w};
        b.rotationWeight += w;
    }
}

bool Near(Vec3 a, Vec3 b) { return (a - b).SqrLength() < 1e-12f; }
// The absolute value makes q and -q count as equal.
bool Near(Quat a, Quat b) { return std::fabs(Dot(a, b)) > 1.0f - 1e-7f; }

// Dividing by the summed weights gives a true mean: x = 0 at weight 0.25 and x = 4 at 0.75 give 3.
// It also means that a clip alone on an object shows its full pose even while fading in. Channels
// without weight are left as they are, and values that hardly changed are not written.
void Apply(const Blend& b) {
    Transform& t = b.object->transform();
    if (b.positionWeight > 0) {
        Vec3 p = b.position / b.positionWeight;
        if (!Near(p, t.localPosition())) t.SetLocalPosition(p);
    }
    if (b.rotationWeight > 0) {
        Quat r = b.rotationSum.Normalized();
        if (!Near(r, t.localRotation())) t.SetLocalRotation(r);
    }
    if (b.scaleWeight > 0) {
        Vec3 s = b.scale / b.scaleWeight;
        if (!Near(s, t.localScale())) t.SetLocalScale(s);
    }
}

}  // namespace

void Animation::CollectEvents(const State& s, double from, double to, std::vector<Pending>& out) const {
    const AnimationClip& c = *s.clip.get();
    // A step that goes nowhere passes no event, except for a fresh state, which may still stand
    // right on one.
    if (c.events.empty() || (from == to && !s.fresh)) return;
    const double length = c.length;
    const bool forward = to >= from;
    const double lo = std::min(from, to), hi = std::max(from, to);
    // Each event happens at instants kL + t (loop) or kL + t / kL + L - t (ping-pong)
    // of the unbounded playback time; it fires when the step passes one.
    auto passes = [&](double instant) {
        // Steps leave out their start and include their end, so an event on the border of two
        // steps fires once. At the very start no earlier step had it: an event at 0 fires in the
        // step 0 to 0.02 only through this line.
        if (s.fresh && instant == from) return true;
        return forward ? (instant > from && instant <= to) : (instant < from && instant >= to);
    };
    auto& hits = hits_;  // kept between frames for its storage
    hits.clear();
    if (c.wrap == WrapMode::Loop || c.wrap == WrapMode::PingPong) {
        if (length <= 0) return;
        const double period = length;
        // One pass more on either side covers events on a pass's edge, such as one at the clip's
        // full length, which falls on the start of the next pass. passes() drops the surplus.
        long first = static_cast<long>(std::floor(lo / period)) - 1;
        long last = static_cast<long>(std::floor(hi / period)) + 1;
        if (last - first > 10000) first = last - 10000;  // a huge speed on a tiny clip: keep the last passes
        for (long k = first; k <= last; ++k) {
            for (const ClipEvent& e : c.events) {
                double local = e.time;
                // Odd passes run backwards. With length 2, an event at 0.5 gets local 1.5 in pass
                // 1 and so instant 3.5, where the returning clip is at 0.5 again. Testing against
                // 0 also holds for negative k, whose remainder is -1.
                if (c.wrap == WrapMode::PingPong && (k % 2 != 0)) local = length - e.time;
                double instant = k * period + local;
                if (passes(instant)) hits.emplace_back(instant, &e);
            }
        }
    } else {
        for (const ClipEvent& e : c.events)
            if (passes(e.time)) hits.emplace_back(e.time, &e);
    }
    // In playing order, ties as listed (a few hits at most: an insertion sort needs no buffer).
    for (size_t i = 1; i < hits.size(); ++i)
        for (size_t j = i; j > 0; --j) {
            const bool before = forward ? hits[j].first < hits[j - 1].first : hits[j].first > hits[j - 1].first;
            if (!before) break;
            std::swap(hits[j], hits[j - 1]);
        }
    for (auto& [instant, e] : hits) out.push_back({e->call, c.name()});
}

// Takes one step of dt seconds for all playing states together, because clips moving the same
// object must be summed before anything is written.
void Animation::Sample(float dt) {
    std::vector<Pending>& events = events_;  // kept between frames for its storage
    events.clear();
    // Poses of this frame, applied before any event runs: one list serves every animation.
    static thread_local std::vector<Blend> blends;
    blends.clear();
    int playingCount = 0;
    for (auto& s : states_) playingCount += s.playing ? 1 : 0;
    if (playingCount == 0) return;

    for (auto& s : states_) {
        if (!s.playing) continue;
        AnimationClip* c = s.clip.get();
        if (!c) {  // the asset went away with its library
            Halt(s);
            continue;
        }
        if (s.weight != s.targetWeight) {
            s.weight = MoveTowards(s.weight, s.targetWeight, s.fadeRate * dt);
            // A clip that has faded out is rewound and skipped at once, adding neither pose nor
            // events in this step.
            if (s.targetWeight == 0 && s.weight <= 0) {
                Halt(s);
                continue;
            }
        }
        const double length = c->length;
        const float speed = speeds.Get(c->name());
        if (s.startPending) {
            s.startPending = false;
            // Uses the speed as it is now, which may have changed since Start.
            s.time = speed >= 0 ? 0 : s.timeBeforeStart;
        }
        const double from = s.time;
        double to = from + static_cast<double>(dt) * speed;
        bool ended = false;
        if (c->wrap == WrapMode::Once || c->wrap == WrapMode::ClampForever || length <= 0) {
            // Frame times are floats: an end missed by a rounding error counts as reached.
            constexpr double kEndTolerance = 1e-5;
            // Asking for to > from keeps a clip at speed 0 from ending. With length 1, reaching
            // 0.999995 is close enough to snap to 1 and end a once-clip, while ClampForever stays
            // playing at 1 and keeps contributing its pose.
            if (to >= length - kEndTolerance && to > from) {
                to = length;
                ended = c->wrap != WrapMode::ClampForever || length <= 0;
            } else if (to <= kEndTolerance && to < from) {
                to = 0;
                ended = c->wrap != WrapMode::ClampForever;
            } else {
                to = std::clamp(to, 0.0, length);
            }
        }
        CollectEvents(s, from, to, events);
        // Cleared after the first collection, or an event on a step's start would fire a second
        // time.
        s.fresh = false;
        s.time = to;
        // Keep looping clips' time small; events above used the unwrapped step.
        if ((c->wrap == WrapMode::Loop || c->wrap == WrapMode::PingPong) && length > 0) {
            // Ping-pong wraps by two lengths, because one would lose which way the clip is running
            // and swap the odd and even passes that CollectEvents counts.
            double period = c->wrap == WrapMode::Loop ? length : 2 * length;
            s.time = std::fmod(to, period);
            if (s.time < 0) s.time += period;
        }

        if (!s.boundOnce) Bind(s);
        const float local = static_cast<float>(LocalTime(c->wrap, to, length));
        // A fade-in may still have weight 0, for instance when dt is 0. The small floor keeps the
        // weight sums above zero, so Apply still writes the pose.
        const float w = std::max(s.weight, 1e-4f);
        for (size_t i = 0; i < c->curves.size(); ++i) {
            // Empty where Bind found no child; that curve is skipped and the others go on.
            GameObject* target = s.bound[i].get();
            if (!target) continue;
            CurvePose pose = AnimationClip::Sample(c->curves[i], local);
            auto it = std::find_if(blends.begin(), blends.end(), [target](const Blend& b) { return b.object == target; });
            if (it == blends.end()) {
                blends.push_back({});
                it = blends.end() - 1;
                it->object = target;
            }
            Accumulate(*it, pose, w);
        }
        if (ended) {
            // Hold the pose just sampled; a clip run backwards rests at its start.
            s.playing = false;
            // Unlike Halt, this leaves the time where the clip ended, so that Start can run a
            // finished clip backwards from there.
            s.weight = 0;
            s.targetWeight = 0;
        }
    }
    for (const Blend& b : blends) Apply(b);
    FireEvents(events);
}

void Animation::FireEvents(const std::vector<Pending>& events) {
    if (events.empty()) return;
    // An operation may destroy this component, so the reference is tested before any member is
    // touched. Once it is gone or disabled, the remaining events are dropped.
    Ref<Animation> self(this);
    for (const Pending& e : events) {
        if (!self || !isActiveAndEnabled()) return;
        auto& receivers = receivers_;
        auto& methods = methods_;
        receivers.clear();
        methods.clear();
        // Receivers are gathered before the first call, since an operation may add or remove
        // components while the list is being walked. receivers[i] and methods[i] belong together.
        for (auto& c : gameObject().components()) {
            const TypeInfo* type = c->typeInfo();
            if (!type) continue;
            if (const MethodInfo* m = type->FindMethod(e.call)) {
                receivers.emplace_back(c.get());
                methods.push_back(m);
            }
        }
        if (receivers.empty()) {
            Log::WarnOnce("clip \"" + e.clip + "\" on \"" + gameObject().Path() + "\" calls \"" + e.call +
                          "\", but no script on that object registers that operation");
            continue;
        }
        for (size_t i = 0; i < receivers.size(); ++i) {
            Component* c = receivers[i].get();
            // An earlier receiver's operation may have destroyed this one.
            if (!c) continue;
            world().Guard(*c, e.call.c_str(), [&] { methods[i]->invoke(*c); });
        }
    }
}

// ---------------- the module ----------------

void AnimationModule::Register(Animation* a) {
    // Registering twice must not list the animation twice, or it would advance two steps per
    // frame.
    if (std::find(live_.begin(), live_.end(), a) == live_.end()) live_.push_back(a);
}

void AnimationModule::Unregister(Animation* a) {
    live_.erase(std::remove(live_.begin(), live_.end(), a), live_.end());
}

void AnimationModule::LatePhase(float dt) {
    // Events may switch objects on and off: walk a copy, skip what went dead.
    // Nothing is freed before the end of the frame, so the copied pointers stay valid.
    batch_ = live_;
    // An animation enabled by an event in this loop is not in the copy and gets its first sample
    // in the next late phase.
    for (size_t i = 0; i < batch_.size(); ++i)
        if (batch_[i]->isActiveAndEnabled()) batch_[i]->Sample(dt);
    (void)world_;
}

MORVA_REGISTER(Animation, Component)

}  // namespace morva
