// Scene objects, their transforms and the components and scripts they carry.
//
// Lifecycle contract of every component (the world drives it):
//  - Awake: once, when the object is first active in the hierarchy (at scene
//    load, at instantiation, or at its first activation). Disabled scripts of
//    an active object are awoken too.
//  - OnEnable: every time the script becomes enabled on an active object,
//    right after Awake the first time. OnDisable is its mirror.
//  - Start: once, deferred to just before the script's first FixedUpdate or
//    Update, only once it has been active and enabled. No per-frame callback
//    of any kind (fixed step, trigger, Update, LateUpdate) reaches a script
//    before its Start, wherever it was switched on.
//  - FixedUpdate every physics step, Update and LateUpdate every frame, trigger
//    callbacks after the physics step: only while active and enabled.
//  - OnDestroy: when the object (or the component) is destroyed at the end of
//    the frame, for scripts that were awoken.
//  - Routines started by a script run until its object is destroyed or its
//    scene unloaded; disabling the script or deactivating the object does not
//    stop them.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace morva {

class World;
class GameObject;
class Component;
class Collider;
struct Collision;
struct TypeInfo;

// Position, rotation and scale of a scene object, local to its parent.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat r);
    void SetLocalScale(Vec3 s);

    // World-space position, rotation and (approximate, axis-aligned) scale.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat r);
    void SetPositionAndRotation(Vec3 p, Quat r);

    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }

    // Local-to-world and back, for points (with scale) and directions (rotation only).
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }
    Mat4 localToWorldMatrix() const;

    // Turns the object so its forward points at `target` (world space).
    void LookAt(Vec3 target, Vec3 up = Vec3::Up());
    // Rotates by Euler angles in degrees about the local axes.
    void Rotate(Vec3 eulerDegrees);
    // Moves by `delta` metres in world space.
    void Translate(Vec3 delta) { SetPosition(position() + delta); }
    // Turns towards `target` by at most `maxDegrees`.
    void RotateTowards(Quat target, float maxDegrees) { SetRotation(morva::RotateTowards(rotation(), target, maxDegrees)); }

    // Re-parents; keeps the world pose when `worldPositionStays`.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // Child by name, or a path "a/b" below this transform; nullptr when absent.
    Transform* Find(std::string_view path) const;

    // Bumped on every change of this transform or one of its parents' poses;
    // physics and navigation compare it to see script and clip moves.
    uint64_t version() const;

private:
    friend class World;
    void Changed();
    GameObject& owner_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    uint64_t version_ = 1;
};

// A named, tagged scene object with a transform and components.
class GameObject : public Object {
public:
    ~GameObject() override;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    // Renames at once; the next Find sees the new name.
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    // Retags at once; the next FindWithTag sees the new tag.
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Switches the object on or off; children follow in the hierarchy.
    void SetActive(bool active);
    // Static scene geometry (walls, floors): baked into the navmesh, never moved.
    bool isStatic() const { return isStatic_; }
    void SetStatic(bool value) { isStatic_ = value; }
    // True once Destroy was called on it (it dies at the end of the frame).
    bool markedForDestroy() const { return markedForDestroy_; }
    // Order of creation, unique per world; Find prefers the oldest.
    uint64_t id() const { return id_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Slash-separated names from the root ("House/Hall/Door1").
    std::string Path() const;
    // The same written into `out`, reusing its storage.
    void PathInto(std::string& out) const;

    // Adds a component of type T (Awake/OnEnable run at once on an active object).
    template <class T>
    T* AddComponent() {
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        AttachComponent(std::move(owned));
        return raw;
    }
    // Adds a registered component by its type name; nullptr for an unknown name.
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDying(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDying(c.get())) out.push_back(t);
        return out;
    }
    // First component in this object or its descendants (depth first); inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // The same into `out` (emptied first), reusing its storage: for a lookup made every step.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        CollectInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Component by registered type name (a script name), including derived scripts.
    Component* GetComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // For the scene loader: attaches without waking (the object is not alive yet).
    void AddComponentForLoader(std::unique_ptr<Component> component) { AttachComponent(std::move(component)); }

private:
    friend class World;
    friend class Transform;
    friend class SceneLoader;
    GameObject(World& world, std::string name, uint64_t id);

    void AttachComponent(std::unique_ptr<Component> component);
    bool IsComponentDying(const Component* c) const;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDying(c.get())) out.push_back(t);
        for (auto* child : children_) child->CollectInChildren<T>(out, includeInactive);
    }

    World& world_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isStatic_ = false;
    bool markedForDestroy_ = false;
    bool keepAcrossLoads_ = false;
    bool isTemplate_ = false;
    bool pendingActivation_ = false;  // being built by the loader or Instantiate
    uint64_t id_ = 0;
    // Roots built from a scene file: which file, and which load of it (0 for
    // objects made at run time). A kept root replaces its kept copy of an earlier load.
    std::string sceneFile_;
    int sceneId_ = 0;
    size_t nameSlot_ = 0;  // places in the world's name and tag indexes
    size_t tagSlot_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Something attached to a scene object: a script, a collider, a renderer.
// Engine components react to the lifecycle through the protected hooks;
// scripts derive from Behaviour and use its callbacks instead.
class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return gameObject_->transform(); }
    World& world() const { return gameObject_->world(); }
    const std::string& name() const { return gameObject_->name(); }
    const std::string& tag() const { return gameObject_->tag(); }
    bool CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

    bool enabled() const { return enabled_; }
    // Switches the component on or off (OnEnable/OnDisable on an active object).
    void SetEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy (and not yet destroyed).
    bool isActiveAndEnabled() const { return live_; }
    // For the scene loader: the enabled flag before the object comes alive.
    void SetEnabledForLoader(bool enabled) { enabled_ = enabled; }

    // Registered type, or nullptr for an unregistered component class.
    const TypeInfo* typeInfo() const { return type_; }
    // Registered type name, or the C++ name for an unregistered class.
    std::string TypeName() const;

protected:
    // Once, when first active (engine components set themselves up here).
    virtual void EngineAwake() {}
    // When the component goes live (enabled on an active object) and when it stops being live.
    virtual void EngineEnable() {}
    virtual void EngineDisable() {}
    // Just before the component is freed (after EngineDisable when it was live).
    virtual void EngineDestroy() {}
    // When the object's transform was replaced by a teleport (off, move, on) or a clone.
    virtual void EngineTeleported() {}

private:
    friend class World;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool live_ = false;
    bool dying_ = false;
};

// Base of every game script: the callbacks of the lifecycle contract above,
// and the routines (timed sequences) it owns.
class Behaviour : public Component {
public:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { skipUpdate_ = true; }
    virtual void FixedUpdate() { skipFixedUpdate_ = true; }
    virtual void LateUpdate() { skipLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Trigger volumes: `other` is the other side's collider.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) {
        (void)other;
        skipTriggerStay_ = true;
    }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }

    // Runs `routine` at once up to its first wait; this script owns it from then on.
    RoutineId StartRoutine(Routine routine);
    // Stops one routine this script started (nothing when it already ended).
    void StopRoutine(RoutineId id);
    // Stops every routine this script owns.
    void StopAllRoutines();
    // True once Start has run.
    bool started() const { return started_; }
    // False once the empty OnTriggerStay above has run: the physics stops sending stays nobody hears.
    bool handlesTriggerStay() const { return !skipTriggerStay_; }

protected:
    void EngineAwake() override;
    void EngineEnable() override;
    void EngineDisable() override;
    void EngineDestroy() override;

private:
    friend class World;
    bool started_ = false;
    bool startPending_ = false;
    bool skipUpdate_ = false;
    bool skipFixedUpdate_ = false;
    bool skipLateUpdate_ = false;
    bool skipTriggerStay_ = false;
    int listSlot_[3] = {-1, -1, -1};
};

}  // namespace morva
