// The world: every live scene object, the frame loop, time, scenes, lookup.
//
// One frame (`Step`), in this order:
//  1. fixed steps of 0.02 s, as many as scaled time owes (at most
//     kMaxFixedStepsPerFrame, none at time scale 0); each: pending Starts,
//     modules' FixedStep (navigation, physics, triggers), FixedUpdate;
//  2. modules' input phase; pending Starts; Update;
//  A script switched on after the last pending Starts gets no FixedUpdate,
//  Update or LateUpdate until its Start has run at the next of those points;
//  a trigger or collision callback that reaches it first runs its Start first.
//  3. routines whose wait is over;
//  4. LateUpdate; modules' late phase (animation, audio, render);
//  5. end of frame: delayed and requested destruction, then a requested scene load.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"

namespace morva {

// An engine subsystem that hooks into the frame (physics, navigation, audio…).
// Modules are made on first use by `World::GetModule<T>()`.
class Module {
public:
    virtual ~Module() = default;
    // Lower runs first within each phase.
    virtual int order() const { return 0; }
    virtual void FixedStep(float dt) { (void)dt; }
    virtual void InputPhase() {}
    virtual void LatePhase(float dt) { (void)dt; }
    virtual void EndFrame() {}
    // After a scene file was loaded and all its Awake/OnEnable ran.
    virtual void SceneLoaded(const std::string& name) { (void)name; }
};

// Fog, ambient light and quality of the current scene; scripts may change them.
struct RenderSettings {
    bool fog = false;
    Color fogColor{0.05f, 0.05f, 0.06f, 1};
    float fogStart = 0;
    float fogEnd = 30;
    Color ambient{0.2f, 0.2f, 0.22f, 1};
    int quality = 1;
};

// Outcome of loading a scene file.
struct SceneLoadResult {
    bool ok = true;
    std::string error;  // "file: object \"A/B\", component \"X\", field \"f\": …"
};

class World {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr int kMaxFixedStepsPerFrame = 8;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world scripts' free functions (Find, Instantiate…) work on: the last one made or stepped.
    static World& Current();
    static World* CurrentOrNull();
    void MakeCurrent();

    // Runs one frame of `dt` unscaled seconds.
    void Step(float dt);
    // Runs frames of `dt` until `seconds` of unscaled time have passed.
    void Run(float seconds, float dt = kFixedDeltaTime);

    // --- time ---
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime * (timeScale_ > 0 ? 1.0f : 0.0f) : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    Random& random() { return random_; }
    // Clips, sounds, sprites…: loaded once per world by name.
    AssetLibrary& assets() { return *assets_; }
    RenderSettings& renderSettings() { return renderSettings_; }

    // --- objects ---
    // Makes an empty active object at the root.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Copies `original` and its children; the copy is named "NAME(Clone)" and is active as the original is.
    GameObject* Instantiate(GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
    GameObject* Instantiate(GameObject& original);
    // Destroys at the end of this frame (or after `seconds` of scaled time). Null does nothing.
    void Destroy(GameObject* object, float seconds = 0);
    void Destroy(Component* component, float seconds = 0);
    // Keeps a root object (and its children) across scene loads. A root loaded
    // from a scene file replaces the copy of itself kept from an earlier load of
    // that file (the older copy is destroyed), so coming back to a scene keeps one.
    void DontDestroyOnLoad(GameObject* object);

    // Active, not-yet-destroyed object with this exact name (the oldest when several); nullptr when none.
    GameObject* Find(std::string_view name) const;
    // By path "A/B/C" from a root (active objects only); a plain name behaves as Find.
    GameObject* FindPath(std::string_view path) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // The same into `out` (its storage kept), for a script that looks every few steps.
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    // Any object with this name, active or not, templates excluded (loader and tools).
    GameObject* FindIncludingInactive(std::string_view name) const;
    // Template by name from the current scene's templates; nullptr when none.
    GameObject* FindTemplate(std::string_view name) const;
    std::vector<GameObject*> Roots() const;
    size_t objectCount() const { return objects_.size(); }
    // Bumped whenever a component is added or removed or an object changes parent
    // (modules keep per-object caches, such as who hears a collider, against it).
    uint64_t structureVersion() const { return structureVersion_; }
    // All live components of type T on active objects (for modules and tests).
    template <class T>
    std::vector<T*> FindComponents() const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (o->activeInHierarchy_ && !o->isTemplate_)
                for (auto* c : o->GetComponents<T>()) out.push_back(c);
        return out;
    }

    // --- scenes ---
    // Loads `content/scenes/NAME.json` at the end of this frame, replacing the current scene.
    void LoadScene(std::string name);
    // Loads a scene file at once (start-up and tests); replaces the current scene.
    SceneLoadResult LoadSceneNow(const std::string& nameOrPath);
    // Name and build index of the current scene (-1 when it is not in the build order).
    const std::string& sceneName() const { return sceneName_; }
    int sceneBuildIndex() const;
    int BuildIndexOf(std::string_view sceneName) const;
    // The game's scenes in build order (see AppDescription); empty until the runner sets it.
    const std::vector<std::string>& buildOrder() const { return buildOrder_; }
    void SetBuildOrder(std::vector<std::string> scenes) { buildOrder_ = std::move(scenes); }
    // Where scene files live (default: the repository's content/, or $MORVA_CONTENT_DIR).
    const std::string& contentDir() const { return contentDir_; }
    void SetContentDir(std::string dir) { contentDir_ = std::move(dir); }
    // Error of the last scene load that failed (empty when all loads worked).
    const std::string& lastLoadError() const { return lastLoadError_; }
    // Called after every scene load with the scene's name and build index.
    using SceneLoadedHandler = std::function<void(const std::string& name, int buildIndex)>;
    int AddSceneLoadedHandler(SceneLoadedHandler handler);
    void RemoveSceneLoadedHandler(int id);

    // --- routines ---
    RoutineId StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Behaviour& owner);
    // Descriptions of every running routine (debugging, failing tests).
    std::vector<std::string> DescribeRoutines() const;
    size_t routineCount() const;

    // --- quitting ---
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- modules ---
    template <class T>
    T& GetModule() {
        auto it = modules_.find(std::type_index(typeid(T)));
        if (it != modules_.end()) return static_cast<T&>(*it->second);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        AddModule(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    template <class T>
    T* FindModule() const {
        auto it = modules_.find(std::type_index(typeid(T)));
        return it == modules_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // For the scene loader: objects built but not yet alive, and their hand-over.
    GameObject* NewObjectForLoader(std::string name, GameObject* parent);
    void DiscardForLoader(GameObject& root);
    void SetTemplateRootForLoader(GameObject* root);
    void FinishLoaded(GameObject& root);
    // Notes which scene file and which load of it a root came from; every root
    // of one load gets the same `load` number, from NextLoadForLoader.
    void SetSceneOriginForLoader(GameObject& root, const std::string& file, int load);
    int NextLoadForLoader() { return ++sceneCounter_; }

    // Runs the script's Start now if it is live and has not started (a trigger
    // or collision callback reaching a script switched on earlier in the same
    // step). False when the script is, or Start left it, switched off.
    bool StartIfPending(Behaviour& b);

    // Runs a script callback; an exception is logged with the script and object names.
    template <class F>
    void Guard(Component& c, const char* what, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            ReportCallbackError(c, what, e.what());
        }
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Behaviour;
    friend class Transform;
    friend class SceneLoader;
    friend struct WaitSeconds;
    friend struct WaitFrame;
    friend struct Routine::promise_type::FinalAwaiter;

    enum ListKind { kUpdate = 0, kFixedUpdate = 1, kLateUpdate = 2 };

    GameObject* NewObject(std::string name, GameObject* parent);
    void AddModule(std::type_index type, std::unique_ptr<Module> module);
    // The modules as they stand when a phase starts (a callback may add one while they run).
    const std::vector<Module*>& ModuleSnapshot();
    void ReportCallbackError(Component& c, const char* what, const char* message);

    // Lifecycle plumbing.
    void Reparent(GameObject& object, GameObject* parent);
    void RefreshActive(GameObject& object);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void ComponentEnabledChanged(Component& c);
    void GoLive(Component& c);
    void GoDead(Component& c);
    void Attach(GameObject& object, std::unique_ptr<Component> component);
    void AddToList(Behaviour& b, ListKind list);
    void RemoveFromList(Behaviour& b, ListKind list);
    void RunList(ListKind list);
    void CompactList(ListKind list);
    void RunPendingStarts();
    void RunRoutines();
    void ResumeTask(RoutineTask& task);
    void FinishTask(RoutineTask& task);
    void ProcessDestroys();
    // `withParent`: its parent is being destroyed too and drops all its children at once.
    void DestroyNow(GameObject& object, bool withParent = false);
    void DestroyComponentNow(Component& c);
    void UnloadScene();
    void ReplaceEarlierKeptCopy(GameObject& root);
    void IndexName(GameObject& o, bool add);
    void IndexTag(GameObject& o, bool add);
    GameObject* CloneTree(GameObject& source, GameObject* parent,
                          std::unordered_map<const Object*, Object*>& map, std::vector<std::pair<Component*, Component*>>& pairs);

    double time_ = 0;
    double fixedTime_ = 0;
    double unscaledTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    bool quitRequested_ = false;
    Random random_;
    std::unique_ptr<AssetLibrary> assets_;
    RenderSettings renderSettings_;

    uint64_t nextObjectId_ = 1;
    uint64_t structureVersion_ = 1;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Objects by name and by tag, looked up by string_view without making a string.
    struct IndexHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    using ObjectIndex = std::unordered_map<std::string, std::vector<GameObject*>, IndexHash, std::equal_to<>>;
    ObjectIndex byName_;
    ObjectIndex byTag_;
    GameObject* templateRoot_ = nullptr;
    // Children being switched on or off, nested calls stacked after their parents'.
    std::vector<GameObject*> activationStack_;

    std::vector<Behaviour*> lists_[3];
    bool listDirty_[3] = {false, false, false};
    std::vector<Behaviour*> pendingStarts_;

    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    struct DelayedDestroy {
        double at;
        std::shared_ptr<ObjectHandle> target;
        bool isComponent;
    };
    std::vector<DelayedDestroy> delayedDestroys_;

    RoutineId nextRoutineId_ = 1;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    RoutineTask* runningTask_ = nullptr;

    std::string sceneName_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    std::string contentDir_;
    std::vector<std::string> buildOrder_;
    std::string lastLoadError_;
    int sceneCounter_ = 0;
    int nextHandlerId_ = 1;
    std::vector<std::pair<int, SceneLoadedHandler>> sceneLoadedHandlers_;

    std::map<std::type_index, std::unique_ptr<Module>> modules_;
    std::vector<Module*> moduleOrder_;
    std::vector<Module*> moduleSnapshot_;
};

// --- the scripts' free functions, on World::Current() ---
GameObject* Find(std::string_view name);
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindAllWithTag(std::string_view tag);
void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out);
GameObject* Instantiate(GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
GameObject* Instantiate(GameObject& original);
void Destroy(GameObject* object, float seconds = 0);
void Destroy(Component* component, float seconds = 0);
void DontDestroyOnLoad(GameObject* object);
void LoadScene(std::string name);
// A whole number from `minInclusive` to `maxInclusive`, on the world's seeded source.
int RandomRange(int minInclusive, int maxInclusive);

namespace Time {
// Scaled seconds of this frame (of the physics step inside FixedUpdate).
inline float deltaTime() { return World::Current().deltaTime(); }
inline float unscaledDeltaTime() { return World::Current().unscaledDeltaTime(); }
inline float fixedDeltaTime() { return World::kFixedDeltaTime; }
inline double time() { return World::Current().time(); }
inline float timeScale() { return World::Current().timeScale(); }
inline void SetTimeScale(float scale) { World::Current().SetTimeScale(scale); }
}  // namespace Time

}  // namespace morva
