/*
 * Runs a game world: it owns the objects, components and routines, and moves them through a frame
 * in a fixed order. Step runs the fixed steps, then input, Update, routines, LateUpdate, queued
 * destruction and a pending scene load. Activation wakes components and makes them live, while
 * Destroy marks and queues, so that memory is released at the end of the frame and not under a
 * running callback. The walks allow for callbacks that change what is being walked, by using
 * copies, indexes or emptied slots. Cloning and scene loading build whole trees asleep and wake
 * them once they are complete.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene_loader.h"

#ifndef MORVA_DEFAULT_CONTENT_DIR
// A relative default is looked up from the process's working directory; a build can define its own
// path instead.
#define MORVA_DEFAULT_CONTENT_DIR "content"
#endif

namespace morva {

namespace {
// Not owned. The world built, stepped, loaded or made current last is the one the free functions
// below act on.
World* g_current = nullptr;
}  // namespace

World::World() : assets_(std::make_unique<AssetLibrary>(*this)) {
    // A variable that is set but empty counts as unset, so the content folder does not become an
    // empty path.
    const char* env = std::getenv("MORVA_CONTENT_DIR");
    contentDir_ = env && *env ? env : MORVA_DEFAULT_CONTENT_DIR;
    g_current = this;
}

// Roots() returns a copy, so DestroyNow can change the tree during the loop. Templates are left
// out of that copy and need their own call.
World::~World() {
    // Scripts and engine components see their normal end; modules outlive them.
    for (auto* root : Roots()) DestroyNow(*root);
    if (templateRoot_) DestroyNow(*templateRoot_);
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed(); }),
                   objects_.end());
    tasks_.clear();
    objects_.clear();
    // The order list holds plain pointers into modules_, so it is emptied before the modules are
    // freed.
    moduleOrder_.clear();
    modules_.clear();
    // A newer world may have become current meanwhile, and it must stay so.
    if (g_current == this) g_current = nullptr;
}

World& World::Current() {
    if (!g_current) throw MissingReference("no world is running");
    return *g_current;
}
World* World::CurrentOrNull() { return g_current; }
void World::MakeCurrent() { g_current = this; }

// Keeps the run order sorted by order(). The sort is stable, so modules with equal order run as
// they were added: with 10 and 20 present, another 10 lands between them.
void World::AddModule(std::type_index type, std::unique_ptr<Module> module) {
    Module* raw = module.get();
    modules_[type] = std::move(module);
    moduleOrder_.push_back(raw);
    std::stable_sort(moduleOrder_.begin(), moduleOrder_.end(),
                     [](Module* a, Module* b) { return a->order() < b->order(); });
}

// Builds one log line such as `Door.Update on "Gate": message`, so a failure can be traced to the
// component type, the callback and the object.
void World::ReportCallbackError(Component& c, const char* what, const char* message) {
    std::string line = c.TypeName();
    line.append(".").append(what).append(" on \"").append(c.gameObject().name()).append("\": ").append(message);
    Log::Error(line);
}

// ---------------- frame ----------------

const std::vector<Module*>& World::ModuleSnapshot() {
    // Phases never nest, so one list serves them all; assigning keeps its storage.
    moduleSnapshot_ = moduleOrder_;
    // The reference holds this list only until the next call refills it. A module created during a
    // phase joins from the next phase on.
    return moduleSnapshot_;
}

// Advances one frame. dt is real time: timeScale_ slows or stops time_ and the delayed destroys
// and seconds waits measured on it, while unscaledTime_ goes on.
void World::Step(float dt) {
    g_current = this;
    if (dt < 0) dt = 0;
    unscaledDeltaTime_ = dt;
    deltaTime_ = dt * timeScale_;
    time_ += static_cast<double>(deltaTime_);
    unscaledTime_ += static_cast<double>(dt);
    ++frameCount_;

    // Phases walk a copy of the module list: a callback may create a module
    // (GetModule on first use) while the modules run.

    // 1. fixed steps
    int steps = 0;
    if (timeScale_ > 0) {
        // fixedTime_ trails time_ and catches up in whole steps, the remainder waiting for a later
        // frame. With a step of 0.02 and 0.05 of debt, two steps run and 0.01 is carried over. The
        // 1e-7 lets a step run when rounding leaves time_ a hair short of it.
        while (fixedTime_ + kFixedDeltaTime <= time_ + 1e-7) {
            // Tested once a further step is already due, so a frame that needs exactly the maximum
            // loses no time.
            if (steps == kMaxFixedStepsPerFrame) {
                fixedTime_ = time_;  // drop the debt rather than spiral
                break;
            }
            fixedTime_ += kFixedDeltaTime;
            ++steps;
            inFixedStep_ = true;
            // Starts come before the modules and FixedUpdate of the same step, so an object made
            // in one step is started before its first FixedUpdate in the next.
            RunPendingStarts();
            for (Module* m : ModuleSnapshot()) m->FixedStep(kFixedDeltaTime);
            RunList(kFixedUpdate);
            inFixedStep_ = false;
        }
    } else {
        // While time stands still no part of a step is kept, so resuming begins with a full step
        // ahead.
        fixedTime_ = time_;
    }

    // 2. input and Update
    for (Module* m : ModuleSnapshot()) m->InputPhase();
    // Needed even after the fixed steps: a frame may have had none, and input or FixedUpdate may
    // have switched new behaviours on.
    RunPendingStarts();
    RunList(kUpdate);

    // 3. routines
    RunRoutines();

    // 4. LateUpdate and the late modules
    RunList(kLateUpdate);
    for (Module* m : ModuleSnapshot()) m->LatePhase(deltaTime_);

    // 5. end of frame
    ProcessDestroys();
    // The load waits until the frame's callbacks and destroys are done, so no script loses its
    // object in mid-call. The flag is cleared first, which lets a LoadScene made while the new
    // scene wakes up stand for the next frame.
    if (hasPendingScene_) {
        hasPendingScene_ = false;
        std::string name = std::move(pendingScene_);
        auto result = LoadSceneNow(name);
        if (!result.ok) Log::Error("scene load failed: " + result.error);
    }
    for (Module* m : ModuleSnapshot()) m->EndFrame();
}

// Rounds to the nearest whole number of frames: 1 second at 0.3 gives 3.33 and so 3 frames. dt
// divides and must be above zero. A quit request ends the run before the next frame.
void World::Run(float seconds, float dt) {
    int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames && !quitRequested_; ++i) Step(dt);
}

// Works in batches because a Start may switch on further behaviours. These land in the emptied
// pendingStarts_ and are started in the next round, before this method returns.
void World::RunPendingStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<Behaviour*> batch;
        batch.swap(pendingStarts_);
        for (Behaviour* b : batch) {
            if (!b->startPending_) continue;  // destroyed or already handled
            b->startPending_ = false;
            // One that was switched off before its turn leaves the queue without a Start and stays
            // unstarted.
            if (b->live_ && !b->started_) {
                // Set before the call, so a Start that fails or leads back here is not run a
                // second time.
                b->started_ = true;
                Guard(*b, "Start", [&] { b->Start(); });
            }
        }
    }
}

// Starts b ahead of its turn. Clearing startPending_ makes RunPendingStarts pass over it later.
// The result is whether b is live afterwards, since its own Start may switch it off.
bool World::StartIfPending(Behaviour& b) {
    if (b.started_ || !b.live_) return b.live_;
    b.startPending_ = false;
    b.started_ = true;
    Guard(b, "Start", [&] { b.Start(); });
    return b.live_;
}

// A slot of 0 or more means b is already listed, which keeps one behaviour from being called twice
// per pass. A raised skip flag keeps it out of that list altogether.
void World::AddToList(Behaviour& b, ListKind list) {
    bool skip = list == kUpdate ? b.skipUpdate_ : list == kFixedUpdate ? b.skipFixedUpdate_ : b.skipLateUpdate_;
    if (skip || b.listSlot_[list] >= 0) return;
    b.listSlot_[list] = static_cast<int>(lists_[list].size());
    lists_[list].push_back(&b);
}

// Empties the slot instead of closing the gap, because RunList may be walking this list by index
// and the other slots must not shift. CompactList closes the gaps later.
void World::RemoveFromList(Behaviour& b, ListKind list) {
    int slot = b.listSlot_[list];
    if (slot < 0) return;
    lists_[list][slot] = nullptr;
    b.listSlot_[list] = -1;
    listDirty_[list] = true;
}

void World::RunList(ListKind list) {
    auto& items = lists_[list];
    // The count is fixed up front, so behaviours added during the pass wait for the next one.
    // Access goes by index because an addition can move the vector's storage.
    const size_t count = items.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = items[i];
        if (!b || !b->live_) continue;
        // Switched on since the last pending Starts ran (by a trigger callback,
        // an Update or a routine): it waits for its Start at the next fixed
        // step or Update.
        if (!b->started_) continue;
        // b is read again after its callback to check the skip flag, so a callback must not free
        // components on the spot; Destroy leaves that to the end of the frame.
        if (list == kUpdate) {
            Guard(*b, "Update", [&] { b->Update(); });
            if (b->skipUpdate_) RemoveFromList(*b, list);
        } else if (list == kFixedUpdate) {
            Guard(*b, "FixedUpdate", [&] { b->FixedUpdate(); });
            if (b->skipFixedUpdate_) RemoveFromList(*b, list);
        } else {
            Guard(*b, "LateUpdate", [&] { b->LateUpdate(); });
            if (b->skipLateUpdate_) RemoveFromList(*b, list);
        }
    }
    // Safe for the indexes only now that the walk is over.
    if (listDirty_[list]) CompactList(list);
}

// Moves the survivors down in their old order and corrects their slots: [A, empty, C] becomes [A,
// C] and C's slot changes from 2 to 1. A stale slot would make RemoveFromList empty another
// behaviour's entry.
void World::CompactList(ListKind list) {
    auto& items = lists_[list];
    size_t out = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        items[i]->listSlot_[list] = static_cast<int>(out);
        items[out++] = items[i];
    }
    items.resize(out);
    listDirty_[list] = false;
}

// ---------------- objects ----------------

GameObject* World::NewObject(std::string name, GameObject* parent) {
    // Ids rise with each object made, which is why the finders can take the lowest id as the
    // oldest object.
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), nextObjectId_++));
    GameObject* o = owned.get();
    objects_.push_back(std::move(owned));
    IndexName(*o, true);
    IndexTag(*o, true);
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    }
    return o;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    GameObject* o = NewObject(std::move(name), parent);
    // Under an inactive parent the object stays inactive until that parent is switched on.
    RefreshActive(*o);
    return o;
}

namespace {
// Index buckets keep each object's slot, so removal swaps the last entry in:
// unloading a million objects under one tag costs a million steps, not their square.
template <class Index>
void IndexAdd(Index& index, const std::string& key, GameObject& o, size_t& slot) {
    auto& bucket = index[key];
    slot = bucket.size();
    bucket.push_back(&o);
}

// `keepEmpty` keeps an emptied bucket for the next object to take the key: tags
// are few and change in play (a door's tag as it opens), names are many.
template <class Index>
void IndexRemove(Index& index, const std::string& key, GameObject& o, size_t& slot, size_t GameObject::*slotOf,
                 bool keepEmpty) {
    auto it = index.find(key);
    if (it == index.end()) return;
    auto& bucket = it->second;
    // The slot must really hold this object; otherwise nothing is removed, so a neighbour's entry
    // is not lost.
    if (slot >= bucket.size() || bucket[slot] != &o) return;
    // From [A, B, C], removing A moves C to slot 0 and gives C its new slot, through slotOf
    // because names and tags keep separate slots. Buckets thus lose their age order, and lookups
    // compare ids.
    bucket[slot] = bucket.back();
    bucket[slot]->*slotOf = slot;
    bucket.pop_back();
    if (bucket.empty() && !keepEmpty) index.erase(it);
}
}  // namespace

// Removal looks under the current name_, so a rename has to take the object out before changing
// the name and add it afterwards. IndexTag needs the same order for tag_.
void World::IndexName(GameObject& o, bool add) {
    if (add) IndexAdd(byName_, o.name_, o, o.nameSlot_);
    else IndexRemove(byName_, o.name_, o, o.nameSlot_, &GameObject::nameSlot_, false);
}

void World::IndexTag(GameObject& o, bool add) {
    if (add) IndexAdd(byTag_, o.tag_, o, o.tagSlot_);
    else IndexRemove(byTag_, o.tag_, o, o.tagSlot_, &GameObject::tagSlot_, true);
}

namespace {
// Scans the whole bucket, since its order says nothing about age. Objects marked for destruction
// are passed over although they still exist until the end of the frame.
GameObject* OldestFindable(const std::vector<GameObject*>& bucket) {
    GameObject* best = nullptr;
    for (GameObject* o : bucket)
        if (o->activeInHierarchy() && !o->markedForDestroy() && (!best || o->id() < best->id())) best = o;
    return best;
}
}  // namespace

// A plain name matches at any depth. A slash hands over to FindPath, which comes back here only
// when no slash is left.
GameObject* World::Find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) return FindPath(name);
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : OldestFindable(it->second);
}

GameObject* World::FindPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    // Happens when the slash was just a leading one: "/Door" is looked up as "Door".
    if (slash == std::string_view::npos) return Find(path);
    auto it = byName_.find(path.substr(0, slash));
    if (it == byName_.end()) return nullptr;
    // The first part of a path must name a root, but several roots can share it. They are tried
    // oldest first: if "Room" with id 3 has no active "Door", the "Room" with id 7 is asked next.
    std::vector<GameObject*> roots;
    for (GameObject* o : it->second)
        if (!o->parent_ && o->activeInHierarchy_ && !o->markedForDestroy_) roots.push_back(o);
    std::sort(roots.begin(), roots.end(), [](auto* a, auto* b) { return a->id() < b->id(); });
    for (GameObject* root : roots)
        if (Transform* t = root->transform().Find(path.substr(slash + 1));
            t && t->gameObject().activeInHierarchy())
            return &t->gameObject();
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    auto it = byTag_.find(tag);
    return it == byTag_.end() ? nullptr : OldestFindable(it->second);
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    FindAllWithTag(tag, out);
    return out;
}

void World::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    // Clears what the caller's vector held but keeps its storage, so one vector can serve repeated
    // searches. An unknown tag leaves it empty.
    out.clear();
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy_ && !o->markedForDestroy_) out.push_back(o);
    // Sorting by id gives a result that does not depend on how removals have shuffled the bucket.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->id() < b->id(); });
}

GameObject* World::FindIncludingInactive(std::string_view name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    GameObject* best = nullptr;
    for (GameObject* o : it->second) {
        if (o->markedForDestroy_ || o->isTemplate_) continue;
        bool inTemplates = false;
        // Parts of a template may not carry the flag themselves, so the parents are climbed to
        // find it.
        for (GameObject* p = o->parent_; p; p = p->parent_) inTemplates |= p->isTemplate_;
        if (!inTemplates && (!best || o->id() < best->id())) best = o;
    }
    return best;
}

GameObject* World::FindTemplate(std::string_view name) const {
    if (!templateRoot_) return nullptr;
    // Looks at the direct children of the template root only; a part inside a template is not
    // found by its name.
    for (GameObject* t : templateRoot_->children_)
        if (t->name_ == name && !t->markedForDestroy_) return t;
    return nullptr;
}

// Oldest first, because objects_ keeps creation order. Inactive roots and those waiting for
// destruction are included.
std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->parent_ && !o->isTemplate_ && !o->destroyed()) roots.push_back(o.get());
    return roots;
}

// The new link is made before RefreshActive, which reads the new parent's state: moving an active
// object under an inactive parent disables it here. A null parent makes it a root.
void World::Reparent(GameObject& object, GameObject* parent) {
    ++structureVersion_;
    if (GameObject* old = object.parent_)
        old->children_.erase(std::remove(old->children_.begin(), old->children_.end(), &object), old->children_.end());
    object.parent_ = parent;
    if (parent) parent->children_.push_back(&object);
    RefreshActive(object);
}

// ---------------- lifecycle ----------------

void World::RefreshActive(GameObject& object) {
    // Trees being cloned or loaded stay asleep until the builder clears this flag.
    if (object.pendingActivation_) return;
    bool active = object.activeSelf_ && !object.isTemplate_ &&
                  (!object.parent_ || object.parent_->activeInHierarchy_);
    // Without a change nothing is called, so repeated refreshes do not repeat enable or disable
    // callbacks.
    if (active == object.activeInHierarchy_) return;
    if (active)
        Activate(object);
    else
        Deactivate(object);
}

void World::Activate(GameObject& object) {
    // Set before any callback, because the children's refresh and Attach read it.
    object.activeInHierarchy_ = true;
    // The size is read anew each time, as an Awake may attach components. Attach has already woken
    // those, and GoLive ignores a component that is live.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.dying_) continue;
        // Awake comes once in a component's life and also for a disabled one; only going live
        // depends on enabled_.
        if (!c.awake_) {
            c.awake_ = true;
            c.EngineAwake();
        }
        if (!object.activeInHierarchy_) return;  // Awake switched its own object off
        if (c.enabled_) GoLive(c);
        if (!object.activeInHierarchy_) return;
    }
    // The children as they were, kept on a shared stack: callbacks may reparent them.
    const size_t first = activationStack_.size();
    // Nested calls push their children above this range and cut the stack back to where they
    // began. Entries are read by index since the stack may move as it grows.
    activationStack_.insert(activationStack_.end(), object.children_.begin(), object.children_.end());
    const size_t end = activationStack_.size();
    for (size_t i = first; i < end; ++i) {
        GameObject* child = activationStack_[i];
        // An earlier child's callbacks may have destroyed this one, moved it elsewhere or switched
        // the parent off again.
        if (!child->destroyed() && child->parent_ == &object && object.activeInHierarchy_) RefreshActive(*child);
    }
    activationStack_.resize(first);
}

// The object's own components are disabled before those of its children. Each child is then
// refreshed and finds its parent inactive.
void World::Deactivate(GameObject& object) {
    object.activeInHierarchy_ = false;
    for (size_t i = 0; i < object.components_.size(); ++i) GoDead(*object.components_[i]);
    const size_t first = activationStack_.size();
    activationStack_.insert(activationStack_.end(), object.children_.begin(), object.children_.end());
    const size_t end = activationStack_.size();
    for (size_t i = first; i < end; ++i) {
        GameObject* child = activationStack_[i];
        if (child->parent_ == &object) RefreshActive(*child);
    }
    activationStack_.resize(first);
}

void World::GoLive(Component& c) {
    if (c.live_ || c.dying_) return;
    // Set before the callback, so a nested call returns at once and enable and disable calls stay
    // paired. GoDead does the same.
    c.live_ = true;
    c.EngineEnable();
}

void World::GoDead(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    c.EngineDisable();
}

void World::ComponentEnabledChanged(Component& c) {
    GameObject& o = c.gameObject();
    // On an inactive object the new setting just stays in enabled_, and Activate reads it when the
    // object is switched on.
    if (!o.activeInHierarchy_ || c.dying_) return;
    // Can happen when an earlier component's Awake toggles this one before Activate has reached
    // it. It must still wake before it is enabled.
    if (!c.awake_) {
        c.awake_ = true;
        c.EngineAwake();
    }
    if (c.enabled_)
        GoLive(c);
    else
        GoDead(c);
}

void World::Attach(GameObject& object, std::unique_ptr<Component> component) {
    Component& c = *component;
    ++structureVersion_;
    c.gameObject_ = &object;
    // Looked up by the actual class of the component. It may be null for an unregistered type,
    // which CloneTree checks before copying.
    c.type_ = Registry::Get().Find(std::type_index(typeid(c)));
    object.components_.push_back(std::move(component));
    if (object.activeInHierarchy_) {
        c.awake_ = true;
        c.EngineAwake();
        // Checked again because Awake may have switched the object off.
        if (c.enabled_ && object.activeInHierarchy_) GoLive(c);
    }
}

// ---------------- destruction ----------------

void World::Destroy(GameObject* object, float seconds) {
    if (!object || object->destroyed()) return;
    if (seconds > 0) {
        delayedDestroys_.push_back({time_ + seconds, object->handle(), false});
        return;
    }
    if (object->markedForDestroy_) return;
    // The whole subtree is marked now, so the tag and name lookups stop offering it in this frame.
    // Only the top is queued, as DestroyNow takes the children along.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->markedForDestroy_ = true;
        for (GameObject* c : o->children_) stack.push_back(c);
    }
    destroyQueue_.push_back(object);
}

void World::Destroy(Component* component, float seconds) {
    if (!component || component->destroyed()) return;
    if (seconds > 0) {
        delayedDestroys_.push_back({time_ + seconds, component->handle(), true});
        return;
    }
    if (component->dying_) return;
    componentDestroyQueue_.push_back(component);
    // A dying component can't go live again and is not cloned, but if it is live it still gets its
    // callbacks until the end of the frame.
    component->dying_ = true;
}

// Unloading decides by root, so keeping a child means keeping its whole tree.
void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->parent_) root = root->parent_;
    root->keepAcrossLoads_ = true;
    ReplaceEarlierKeptCopy(*root);
}

// Reloading a scene file would otherwise pile up kept objects. A kept root from load 2 removes its
// namesake kept from load 1 of the same file; two with one name from the same load both stay.
// Roots without a scene file are left alone.
void World::ReplaceEarlierKeptCopy(GameObject& root) {
    if (root.sceneFile_.empty() || root.markedForDestroy_) return;
    for (GameObject* other : Roots())
        if (other != &root && other->keepAcrossLoads_ && !other->markedForDestroy_ && other->sceneId_ < root.sceneId_ &&
            other->sceneFile_ == root.sceneFile_ && other->name_ == root.name_)
            Destroy(other);
}

void World::ProcessDestroys() {
    if (!delayedDestroys_.empty()) {
        std::vector<DelayedDestroy> due;
        // Requests not yet due move to the front and the due ones to the back, both in their old
        // order. A request for 2 seconds made at time 10 is kept at 11.9 and taken at 12, with
        // 1e-6 allowed for rounding.
        auto split = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                           [&](const DelayedDestroy& d) { return d.at > time_ + 1e-6; });
        due.assign(split, delayedDestroys_.end());
        delayedDestroys_.erase(split, delayedDestroys_.end());
        for (auto& d : due) {
            if (!d.target->target) continue;
            if (d.isComponent)
                Destroy(static_cast<Component*>(d.target->target));
            else
                Destroy(static_cast<GameObject*>(d.target->target));
        }
    }
    bool any = false;
    // OnDestroy callbacks may destroy more. Each round swaps the queues out before walking them
    // and repeats until both stay empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        any = true;
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            // Skip components whose object goes as a whole this frame (it handles them).
            if (!c->destroyed() && !c->gameObject().markedForDestroy_) DestroyComponentNow(*c);
        }
        std::vector<GameObject*> objs;
        objs.swap(destroyQueue_);
        for (GameObject* o : objs)
            if (!o->destroyed()) DestroyNow(*o);
        // A component queued on an object that died meanwhile was freed with it.
        componentDestroyQueue_.erase(std::remove_if(componentDestroyQueue_.begin(), componentDestroyQueue_.end(),
                                                    [](Component* c) { return c->destroyed(); }),
                                     componentDestroyQueue_.end());
    }
    if (!any) return;
    // DestroyNow leaves the emptied object in memory, and this sweep frees it. Until then old
    // pointers can still be asked whether it is destroyed.
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed(); }),
                   objects_.end());
    // Routines whose owner died end with it.
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                                [](const std::unique_ptr<RoutineTask>& t) {
                                    // A running routine is spared, because freeing a coroutine
                                    // while it executes would pull its frame from under it.
                                    bool dead = !t->owner->target && !t->running;
                                                                        return dead;
                                }),
                 tasks_.end());
}

// Disables, then destroys, then removes every plain pointer the lists and pending starts hold, and
// only then frees. c is gone after the last line. One that never woke gets no destroy callback.
void World::DestroyComponentNow(Component& c) {
    GameObject& o = c.gameObject();
    ++structureVersion_;
    c.dying_ = true;
    if (c.live_) {
        c.live_ = false;
        c.EngineDisable();
    }
    if (c.awake_) c.EngineDestroy();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        b->startPending_ = false;
        pendingStarts_.erase(std::remove(pendingStarts_.begin(), pendingStarts_.end(), b), pendingStarts_.end());
        for (int k = 0; k < 3; ++k) RemoveFromList(*b, static_cast<ListKind>(k));
    }
    c.ReleaseHandles();
    auto& comps = o.components_;
    comps.erase(std::remove_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == &c; }), comps.end());
}

// withParent is true for calls from the parent's own destruction: the child then leaves the
// parent's list alone, and the parent drops all its children at once instead of searching the list
// for each.
void World::DestroyNow(GameObject& object, bool withParent) {
    if (object.destroyed()) return;
    ++structureVersion_;
    object.markedForDestroy_ = true;
    // OnDisable for the live ones first, then OnDestroy, children before their parent.
    if (object.activeInHierarchy_) {
        // Switching activeSelf_ off for a moment makes RefreshActive disable the whole subtree
        // through the usual path; the old value is then put back.
        bool saved = object.activeSelf_;
        object.activeSelf_ = false;
        RefreshActive(object);
        object.activeSelf_ = saved;
    }
    // A copy, since callbacks of one child may change the list. Each destroyed child ends with a
    // null parent_, which is how the pass below recognises it.
    std::vector<GameObject*> children = object.children_;
    for (GameObject* child : children) DestroyNow(*child, true);
    // The children left the list together, in one pass.
    std::erase_if(object.children_, [&](GameObject* c) { return c->parent_ != &object; });
    for (auto& c : object.components_) {
        c->dying_ = true;
        if (c->live_) {
            c->live_ = false;
            c->EngineDisable();
        }
        if (c->awake_) c->EngineDestroy();
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            b->startPending_ = false;
            for (int k = 0; k < 3; ++k) RemoveFromList(*b, static_cast<ListKind>(k));
        }
    }
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(),
                                        [&](Behaviour* b) { return &b->gameObject() == &object; }),
                         pendingStarts_.end());
    // Handles are released after every component has had its destroy callback, so they still lead
    // to sibling components during those calls.
    for (auto& c : object.components_) c->ReleaseHandles();
    object.components_.clear();
    if (object.parent_ && !withParent) {
        auto& siblings = object.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
    }
    object.parent_ = nullptr;
    IndexName(object, false);
    IndexTag(object, false);
    if (&object == templateRoot_) templateRoot_ = nullptr;
    // From here on the object counts as destroyed, and a second DestroyNow returns at once.
    object.ReleaseHandles();
}

// ---------------- instantiation ----------------

GameObject* World::CloneTree(GameObject& source, GameObject* parent, std::unordered_map<const Object*, Object*>& map,
                             std::vector<std::pair<Component*, Component*>>& pairs) {
    GameObject* copy = NewObject(source.name_, parent);
    // Keeps the copy asleep while its components still lack their field values.
    copy->pendingActivation_ = true;
    copy->SetTag(source.tag_);
    copy->layer_ = source.layer_;
    copy->activeSelf_ = source.activeSelf_;
    copy->isStatic_ = source.isStatic_;
    copy->transform_.localPosition_ = source.transform_.localPosition_;
    copy->transform_.localRotation_ = source.transform_.localRotation_;
    copy->transform_.localScale_ = source.transform_.localScale_;
    // Records which copy stands for which source, for objects here and for components below, so
    // that references can be translated once the whole tree exists.
    map[&source] = copy;
    for (auto& c : source.components_) {
        if (c->dying_) continue;
        if (!c->type_ || !c->type_->create) {
            Log::WarnOnce("Instantiate: component " + c->TypeName() + " is not registered and is not copied");
            continue;
        }
        auto fresh = c->type_->create();
        Component* raw = fresh.get();
        raw->enabled_ = c->enabled_;
        Attach(*copy, std::move(fresh));
        map[c.get()] = raw;
        pairs.emplace_back(c.get(), raw);
    }
    for (GameObject* child : source.children_)
        if (!child->markedForDestroy_) CloneTree(*child, copy, map, pairs);
    return copy;
}

GameObject* World::Instantiate(GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<Component*, Component*>> pairs;
    // Built without a parent at first, so cloning an object under itself does not change the tree
    // being walked. Template and keep-across-loads marks are not copied, which lets a copy of a
    // template become active.
    GameObject* copy = CloneTree(original, nullptr, map, pairs);
    copy->SetName(original.name_ + "(Clone)");
    // Runs after the whole tree is built, when the map also knows the objects that come later in
    // it.
    for (auto& [src, dst] : pairs)
        for (const FieldInfo* f : src->type_->AllFields()) f->type->Copy(f->address(*src), f->address(*dst), map);
    if (parent) {
        copy->parent_ = parent;
        parent->children_.push_back(copy);
    }
    // The pose is set after the parent link, so that it is worked out against the new parent.
    copy->transform_.SetPosition(position);
    copy->transform_.SetRotation(rotation);
    std::vector<GameObject*> stack{copy};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Cleared throughout the tree before the refresh, which would stop at any child still
        // flagged. If the copy is active, its Awake calls have run when Instantiate returns.
        o->pendingActivation_ = false;
        for (GameObject* c : o->children_) stack.push_back(c);
    }
    RefreshActive(*copy);
    return copy;
}

GameObject* World::Instantiate(GameObject& original) {
    return Instantiate(original, original.transform_.position(), original.transform_.rotation());
}

// ---------------- routines ----------------

RoutineId World::StartRoutine(Behaviour& owner, Routine routine) {
    if (!routine.valid()) return 0;
    auto task = std::make_unique<RoutineTask>();
    task->id = nextRoutineId_++;
    task->world = this;
    task->root = routine.Release();
    task->root.promise().task = task.get();
    // Resuming goes through resumePoint, while the end is judged by root, so the two may differ
    // during a routine's life.
    task->resumePoint = task->root;
    task->owner = owner.handle();
    RoutineTask* raw = task.get();
    // Stored before its first run, so a StopRoutine from inside can find it. The pointer stays
    // good when tasks_ grows, as the vector holds owning pointers.
    tasks_.push_back(std::move(task));
    ResumeTask(*raw);
    // Read before FinishTask, which may free the task.
    RoutineId id = raw->id;
    if (raw->finished) FinishTask(*raw);
    return id;
}

void World::ResumeTask(RoutineTask& task) {
    // A routine may start another, so the outer one is put back afterwards.
    RoutineTask* previous = runningTask_;
    runningTask_ = &task;
    task.running = true;
    // Cleared so that an old wait does not count again; a task left at None is not picked up by
    // RunRoutines.
    task.waitKind = WaitKind::None;
    task.resumePoint.resume();
    task.running = false;
    runningTask_ = previous;
    if (task.root.done()) {
        task.finished = true;
        // The stored exception is rethrown just to read its message. The failed routine ends and
        // the others go on.
        if (auto error = task.root.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Error(task.Describe() + " stopped: " + e.what());
            } catch (...) {
                Log::Error(task.Describe() + " stopped by an unknown error");
            }
        }
    }
}

void World::FinishTask(RoutineTask& task) {
    task.finished = true;
    if (task.running) return;  // freed once it suspends
    auto it = std::find_if(tasks_.begin(), tasks_.end(), [&](auto& t) { return t.get() == &task; });
    if (it == tasks_.end()) return;
    // Frees the task, so the caller must not touch it afterwards.
    tasks_.erase(it);
}

void World::RunRoutines() {
    // Routines started during this pass have already run their first part and wait for the next
    // frame. The second bound covers a list made shorter by StopRoutine.
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count && i < tasks_.size(); ++i) {
        RoutineTask& task = *tasks_[i];
        if (task.finished || task.cancelled || !task.owner->target) continue;
        // A seconds wait needs both its frame and its time, and time_ stands still when the time
        // scale is 0; a frame wait goes on even then.
        bool due = false;
        if (task.waitKind == WaitKind::Seconds)
            due = frameCount_ >= task.readyFrame && time_ + 1e-6 >= task.waitUntil;
        else if (task.waitKind == WaitKind::Frame)
            due = frameCount_ >= task.readyFrame;
        if (due) ResumeTask(task);
    }
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                                [](const std::unique_ptr<RoutineTask>& t) {
                                    bool gone = (t->finished || t->cancelled) && !t->running;
                                                                        return gone;
                                }),
                 tasks_.end());
}

void World::StopRoutine(RoutineId id) {
    for (auto& t : tasks_)
        if (t->id == id) {
            // A routine that stops itself runs on to its next suspension and is removed later by
            // the sweep in RunRoutines.
            t->cancelled = true;
            if (!t->running) FinishTask(*t);
            // FinishTask may have erased from tasks_, so the loop must not continue.
            return;
        }
}

void World::StopRoutinesOf(const Behaviour& owner) {
    // A running one is freed once it suspends; the rest go at once.
    for (auto& t : tasks_)
        if (t->owner->target == &owner) {
            t->cancelled = true;
            if (!t->running) t->finished = true;
        }
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                                [&](const std::unique_ptr<RoutineTask>& t) {
                                    return t->owner->target == &owner && !t->running;
                                }),
                 tasks_.end());
}

std::vector<std::string> World::DescribeRoutines() const {
    std::vector<std::string> out;
    for (auto& t : tasks_)
        if (!t->finished && !t->cancelled) out.push_back(t->Describe());
    return out;
}

size_t World::routineCount() const {
    size_t n = 0;
    // Each condition adds 1 when true; routines whose owner has died are not counted.
    for (auto& t : tasks_) n += !t->finished && !t->cancelled && t->owner->target;
    return n;
}

// ---------------- scenes ----------------

int World::BuildIndexOf(std::string_view sceneName) const {
    for (size_t i = 0; i < buildOrder_.size(); ++i)
        if (buildOrder_[i] == sceneName) return static_cast<int>(i);
    return -1;
}

// Gives -1 when the current scene is not in the build order.
int World::sceneBuildIndex() const { return BuildIndexOf(sceneName_); }

// Only notes the request, which Step carries out at the end of the frame. A second call in the
// same frame replaces the first.
void World::LoadScene(std::string name) {
    pendingScene_ = std::move(name);
    hasPendingScene_ = true;
}

void World::UnloadScene() {
    for (GameObject* root : Roots())
        if (!root->keepAcrossLoads_) DestroyNow(*root);
    if (templateRoot_) DestroyNow(*templateRoot_);
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed(); }),
                   objects_.end());
    // These queues hold plain pointers, which the sweep above may have left stale. Delayed
    // requests and routines go by handles, so those of kept objects carry on.
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                          [](const DelayedDestroy& d) { return !d.target->target; }),
                           delayedDestroys_.end());
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                                [](const std::unique_ptr<RoutineTask>& t) {
                                    bool dead = !t->owner->target;
                                                                        return dead;
                                }),
                 tasks_.end());
}

SceneLoadResult World::LoadSceneNow(const std::string& nameOrPath) {
    g_current = this;
    std::filesystem::path path;
    std::string name;
    // A name ending in .json is used as a path as it stands, "levels/day1.json" giving the scene
    // name "day1". A bare "day1" becomes scenes/day1.json in the content folder.
    if (nameOrPath.ends_with(".json")) {
        path = nameOrPath;
        name = path.stem().string();
    } else {
        path = std::filesystem::path(contentDir_) / "scenes" / (nameOrPath + ".json");
        name = nameOrPath;
    }
    // The old scene goes before the new file is read, so after a failed load just the kept objects
    // remain and the scene name is empty.
    UnloadScene();
    // Back to defaults, so the last scene's settings do not leak into one that leaves them out.
    renderSettings_ = RenderSettings{};
    SceneLoadResult result = SceneLoader(*this).Load(path, name);
    if (!result.ok) {
        lastLoadError_ = result.error;
        sceneName_.clear();
        return result;
    }
    sceneName_ = name;
    for (Module* m : ModuleSnapshot()) m->SceneLoaded(name);
    // A copy, so handlers may add or remove handlers. One removed during the calls still gets this
    // scene, and one added waits for the next.
    auto handlers = sceneLoadedHandlers_;
    int index = BuildIndexOf(name);
    for (auto& [id, handler] : handlers) handler(name, index);
    return result;
}

int World::AddSceneLoadedHandler(SceneLoadedHandler handler) {
    int id = nextHandlerId_++;
    sceneLoadedHandlers_.emplace_back(id, std::move(handler));
    return id;
}

void World::RemoveSceneLoadedHandler(int id) {
    std::erase_if(sceneLoadedHandlers_, [&](auto& p) { return p.first == id; });
}

GameObject* World::NewObjectForLoader(std::string name, GameObject* parent) {
    GameObject* o = NewObject(std::move(name), parent);
    // The loader must end with FinishLoaded on the root, or the tree stays asleep.
    o->pendingActivation_ = true;
    return o;
}

// Destroys and frees at once, without waiting for the end of the frame, so pointers into the tree
// are invalid afterwards.
void World::DiscardForLoader(GameObject& root) {
    DestroyNow(root);
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed(); }),
                   objects_.end());
}

void World::SetTemplateRootForLoader(GameObject* root) {
    // Passing the root already in place keeps it; another one, or null, discards the old templates
    // first.
    if (templateRoot_ && templateRoot_ != root) DiscardForLoader(*templateRoot_);
    templateRoot_ = root;
}

void World::SetSceneOriginForLoader(GameObject& root, const std::string& file, int load) {
    // File and load number are set first because ReplaceEarlierKeptCopy compares them; the root's
    // name must be in place by then too.
    root.sceneFile_ = file;
    root.sceneId_ = load;
    if (root.keepAcrossLoads_) ReplaceEarlierKeptCopy(root);  // written "keep": true
}

// Clears the flag in the whole tree before waking it, so Awake callbacks meet a fully loaded tree.
void World::FinishLoaded(GameObject& root) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->pendingActivation_ = false;
        for (GameObject* c : o->children_) stack.push_back(c);
    }
    RefreshActive(root);
}

// ---------------- free functions ----------------

GameObject* Find(std::string_view name) { return World::Current().Find(name); }
// Like its neighbours, throws MissingReference when no world is current.
GameObject* FindWithTag(std::string_view tag) { return World::Current().FindWithTag(tag); }
std::vector<GameObject*> FindAllWithTag(std::string_view tag) { return World::Current().FindAllWithTag(tag); }
void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) { World::Current().FindAllWithTag(tag, out); }
GameObject* Instantiate(GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
    return World::Current().Instantiate(original, position, rotation, parent);
}
GameObject* Instantiate(GameObject& original) { return World::Current().Instantiate(original); }
void Destroy(GameObject* object, float seconds) { World::Current().Destroy(object, seconds); }
void Destroy(Component* component, float seconds) { World::Current().Destroy(component, seconds); }
void DontDestroyOnLoad(GameObject* object) { World::Current().DontDestroyOnLoad(object); }
void LoadScene(std::string name) { World::Current().LoadScene(std::move(name)); }
// Both ends can come up: 1 and 6 act like a die. Numbers come from the current world's own
// generator.
int RandomRange(int minInclusive, int maxInclusive) {
    return World::Current().random().RangeInclusive(minInclusive, maxInclusive);
}

}  // namespace morva
